// BMP file headers as read for the paper logo: the 12 bytes after the "BM" magic and the
// 40-byte image header followed by the first palette entry. Little-endian on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct tEnteteBmp {
  int32_t LongFic;   // file length
  int32_t Reserved;
  int32_t Offset;    // start of the pixel data
};
static_assert(offsetof(tEnteteBmp, LongFic) == 0, "tEnteteBmp.LongFic");
static_assert(offsetof(tEnteteBmp, Reserved) == 4, "tEnteteBmp.Reserved");
static_assert(offsetof(tEnteteBmp, Offset) == 8, "tEnteteBmp.Offset");
static_assert(sizeof(tEnteteBmp) == 12, "tEnteteBmp size");

struct tEnteteBmpImage {
  int32_t TailleEntete;
  int32_t Largeur;
  int32_t Hauteur;
  int16_t NombrePlan;
  int16_t NbBitUtilise;
  int32_t Compression;
  int32_t TailleImage;
  int32_t ResolHorizontale;
  int32_t ResolVerticale;
  int32_t NombreCouleur;
  int32_t NombreCouleurImportante;
  uint8_t Bleu;   // first palette entry
  uint8_t Vert;
  uint8_t Rouge;
  uint8_t Reserved;
};
static_assert(offsetof(tEnteteBmpImage, TailleEntete) == 0, "tEnteteBmpImage.TailleEntete");
static_assert(offsetof(tEnteteBmpImage, Largeur) == 4, "tEnteteBmpImage.Largeur");
static_assert(offsetof(tEnteteBmpImage, Hauteur) == 8, "tEnteteBmpImage.Hauteur");
static_assert(offsetof(tEnteteBmpImage, NombrePlan) == 12, "tEnteteBmpImage.NombrePlan");
static_assert(offsetof(tEnteteBmpImage, NbBitUtilise) == 14, "tEnteteBmpImage.NbBitUtilise");
static_assert(offsetof(tEnteteBmpImage, Compression) == 16, "tEnteteBmpImage.Compression");
static_assert(offsetof(tEnteteBmpImage, TailleImage) == 20, "tEnteteBmpImage.TailleImage");
static_assert(offsetof(tEnteteBmpImage, ResolHorizontale) == 24, "tEnteteBmpImage.ResolHorizontale");
static_assert(offsetof(tEnteteBmpImage, ResolVerticale) == 28, "tEnteteBmpImage.ResolVerticale");
static_assert(offsetof(tEnteteBmpImage, NombreCouleur) == 32, "tEnteteBmpImage.NombreCouleur");
static_assert(offsetof(tEnteteBmpImage, NombreCouleurImportante) == 36,
              "tEnteteBmpImage.NombreCouleurImportante");
static_assert(offsetof(tEnteteBmpImage, Bleu) == 40, "tEnteteBmpImage.Bleu");
static_assert(offsetof(tEnteteBmpImage, Vert) == 41, "tEnteteBmpImage.Vert");
static_assert(offsetof(tEnteteBmpImage, Rouge) == 42, "tEnteteBmpImage.Rouge");
static_assert(offsetof(tEnteteBmpImage, Reserved) == 43, "tEnteteBmpImage.Reserved");
static_assert(sizeof(tEnteteBmpImage) == 44, "tEnteteBmpImage size");
static_assert(std::is_trivially_copyable_v<tEnteteBmp> && std::is_standard_layout_v<tEnteteBmp>);
static_assert(std::is_trivially_copyable_v<tEnteteBmpImage> &&
              std::is_standard_layout_v<tEnteteBmpImage>);
