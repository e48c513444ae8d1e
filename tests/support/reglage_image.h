// The set-up files a test gives the recorder before its first start: the image the program writes
// at a first start in a root prepared as the test's root is (its files, the start letters and the
// environment), changed through the records' offsets, then written into the root.
//
// The image is the program's own: the start-up completes the set-up from what the root holds (the
// identity and option files, the board kinds, the simulated device, the serial number), past the
// load of the files, so no part of it can be made without a start. One start in a copy of the
// root makes it; it is kept under the build folder, by a digest of the program and of all that
// start's inputs, for every later test that prepares its root alike.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

struct ReglageImage {
  std::string config;   // conf_vkr7395.cnf: a tConfig_7381_1
  std::string base;     // confbase.bin: a tConfBase

  // n bytes of an image at offset (offsetof of the record's field); an offset past its end is a
  // failed test assertion.
  static void Poser(std::string& image, size_t offset, const void* octets, size_t n);
  template <class T>
  static void Poser(std::string& image, size_t offset, const T& v) {
    Poser(image, offset, &v, sizeof v);
  }
  template <class T>
  static T Lire(const std::string& image, size_t offset) {
    T v{};
    if (offset + sizeof v <= image.size()) std::memcpy(&v, image.data() + offset, sizeof v);
    return v;
  }
  // Shorthands on the set-up image and the base image.
  template <class T>
  void Config(size_t offset, const T& v) { Poser(config, offset, v); }
  template <class T>
  void Base(size_t offset, const T& v) { Poser(base, offset, v); }
};

// The image of a first start with `letters` and `env` on `display` in a root holding what
// `root` holds now; false (with the reason in *err) when the program could not make it.
bool ReglageInitial(const std::string& display, const std::string& root, const std::string& letters,
                    const std::vector<std::string>& env, ReglageImage* image, std::string* err);
// Writes both files of the image into the root (made when missing).
bool EcrireReglage(const std::string& root, const ReglageImage& image);
