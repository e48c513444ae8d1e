// Drawing zones and screen composition: screen geometry, zone creation (with X or headless),
// copies and fills between zone buffers, and the presentation of a rectangle of the composed
// image on the window. Main loop thread; Xlib and cairo are used from this thread only.
//
// cairo and raw access share the zone buffers: raw readers flush the owning surface first and
// raw writers mark it dirty afterwards. Raw pixels are premultiplied ARGB words.
#include "display/bornes_papier.h"
#include "display/curseurs.h"
#include "display/fft_fenetre.h"
#include "display/ligne_status.h"
#include "display/memoire_vue.h"
#include "display/panneau_numerique.h"
#include "display/scroll.h"
#include "ui/menu_base.h"
#include "ui/souris.h"
#include "ui/zones.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo-xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <thread>

#include "app/boucle.h"
#include "core/option_vars.h"
#include "core/pages.h"
#include "core/startup_vars.h"
#include "platform/fil.h"
#include "core/trace_demarrage.h"
#include "core/varconf.h"
#include "platform/runner.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "storage/fichier_utf.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/presentation_shm.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"

cairo_t* Cr_BASE[cNbZoneCairo];
cairo_surface_t* surface[cNbZoneCairo];
uint32_t* ImageCairo[cNbZoneCairo];
_XImage* XImageCairo[cNbZoneCairo];
cairo_t* Cr_BASE_Base = nullptr;
int Cairo_Courant = 0;
namespace {
// Before the zones exist, drawing goes to cairo's inert context (every call is a no-op).
cairo_t* CrNul = cairo_create(nullptr);
}
cairo_t** Cr_ptr = &CrNul;

cairo_format_t format = CAIRO_FORMAT_ARGB32;
int Stride = 0;
long LongTabScroll = 0;
int SizePixel = 4;
uint32_t* image_scroll = nullptr;
uint32_t* vecteur_scroll = nullptr;
_XImage* XImageScrolling = nullptr;
unsigned char* ReticuleExtremite = nullptr;
unsigned char* ReticuleLigne = nullptr;
unsigned char* ReticuleLigne_PixH = nullptr;
unsigned char* ReticuleLigne_PixH_PixV = nullptr;
unsigned char* ReticuleLigneLogarithme = nullptr;
unsigned char* TableauReticuleLCD = nullptr;

short FenetreXMax = 0, FenetreYMax = 0;
short MaxEcranX = 0, MaxEcranY = 0;
short HautTouche = 0;
short InterTouche = 0;
short FinStatusY = 0;
short cDebToucheMenu = 0;
short ZoneGrisMenu = 10;

tRectangle FenetreTotal = {};
tRectangle FenetreVisu = {};
tRectangle FenetreScroll = {};
tRectangle FenetreGlobal = {};
tRectangle RectAide = {};
tRectangle RectMath = {};
char FenetreInterne = 0;
char ValiditeFenetreGlobal = 0;
float TransparenceFormeInterne = 1.0f;
char Emulation = 1;
char AntiAlias = 1;
double BDT_Curseur = 0;
int NbAttenteX11 = 0;

_XDisplay* DisplayX11 = nullptr;
unsigned long FenetreX11 = 0;
int EcranX11 = 0;
_XGC* gcourant = nullptr;
int minkc = 0, maxkc = 0, nbrekc = 0;
int nplanes = 24;

uint32_t* ImageFenetre = nullptr;
int LargeurFenetre = 0, HauteurFenetre = 0;

namespace {

std::vector<tPutEnregistre> Puts;
XVisualInfo VisuelX = {};
KeySym* ClavierX = nullptr;

// Window rectangle clipped to the screen; false when nothing is left.
bool Couper(int& x, int& y, int& l, int& h) {
  if (x < 0) { l += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + l > MaxEcranX) l = MaxEcranX - x;
  if (y + h > MaxEcranY) h = MaxEcranY - y;
  return l > 0 && h > 0;
}

// ---- Pixel buffers shared with the server (MIT-SHM) ----
//
// When the server offers MIT-SHM (and VKR_NO_SHM=1 does not turn it off), the zones' pixel
// buffers live in shared segments the server reads directly: a put sends a rectangle's
// coordinates, not its pixels. The put waits for the server (XSync) before the buffer is drawn
// on again, so what is shown is what was put; the periodic chart pass's put waits later, only if
// the server has not read it by then (PutsSansAttente). Anything failing falls back to heap
// buffers and XPutImage.

struct tSegmentShm {
  uint32_t* data;
  XShmSegmentInfo info;   // X images point to it (obdata): the list keeps it in place
};
std::list<tSegmentShm> SegmentsShm;
bool ShmRefuse = false;   // a segment could not be shared: heap buffers from then on
int ErreurShm = 0;
int TypeFinPutShm = -1;           // event type of ShmCompletion on this display
unsigned long RequetePutShm = 0;  // last put not yet known read by the server (0: none)

int SurErreurShm(Display*, XErrorEvent*) {
  ErreurShm = 1;
  return 0;
}

bool ShmPossible() {
  if (!DisplayX11 || ShmRefuse) return false;
  const char* e = getenv("VKR_NO_SHM");
  if (e && strcmp(e, "1") == 0) return false;
  return XShmQueryExtension(DisplayX11) == True;
}

tSegmentShm* SegmentDe(const void* data) {
  for (tSegmentShm& s : SegmentsShm)
    if (s.data == data) return &s;
  return nullptr;
}

// A zeroed pixel buffer of n bytes, shared with the server when it can be.
uint32_t* AllouerPixels(size_t n) {
  if (ShmPossible()) {
    tSegmentShm s = {};
    s.info.shmid = shmget(IPC_PRIVATE, n, IPC_CREAT | 0600);
    void* p = s.info.shmid >= 0 ? shmat(s.info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (p != reinterpret_cast<void*>(-1)) {
      s.info.shmaddr = static_cast<char*>(p);
      s.info.readOnly = True;
      XSync(DisplayX11, False);
      ErreurShm = 0;
      XErrorHandler avant = XSetErrorHandler(SurErreurShm);
      const Bool ok = XShmAttach(DisplayX11, &s.info);
      XSync(DisplayX11, False);
      XSetErrorHandler(avant);
      shmctl(s.info.shmid, IPC_RMID, nullptr);   // the segment goes once both sides detach
      if (ok && !ErreurShm) {
        s.data = static_cast<uint32_t*>(p);   // a new segment is zero-filled
        SegmentsShm.push_back(s);
        TypeFinPutShm = XShmGetEventBase(DisplayX11) + ShmCompletion;
        return s.data;
      }
      shmdt(p);
    } else if (s.info.shmid >= 0) {
      shmctl(s.info.shmid, IPC_RMID, nullptr);
    }
    ShmRefuse = true;
  }
  return static_cast<uint32_t*>(calloc(n, 1));
}

void LibererPixels(uint32_t* p) {
  if (p == nullptr) return;
  for (auto it = SegmentsShm.begin(); it != SegmentsShm.end(); ++it) {
    if (it->data != p) continue;
    if (DisplayX11) {
      XShmDetach(DisplayX11, &it->info);
      XSync(DisplayX11, False);
    }
    shmdt(it->info.shmaddr);
    SegmentsShm.erase(it);
    return;
  }
  free(p);
}

// An X image of the zones' size on data: an XShm image when data is a shared segment.
XImage* ImageShm(uint32_t* data) {
  tSegmentShm* s = SegmentDe(data);
  if (s == nullptr) return nullptr;
  XImage* im = XShmCreateImage(DisplayX11, VisuelX.visual, static_cast<unsigned>(nplanes), ZPixmap,
                               reinterpret_cast<char*>(data), &s->info,
                               static_cast<unsigned>(FenetreXMax), static_cast<unsigned>(FenetreYMax));
  if (im != nullptr && (im->bytes_per_line != Stride || im->bits_per_pixel != 32)) {
    im->data = nullptr;
    im->obdata = nullptr;
    XDestroyImage(im);
    return nullptr;
  }
  return im;
}

void PutX(int zone, int srcX, int srcY, int dstX, int dstY, int L, int H) {
  XImage* im = zone >= 0 && zone < cNbZoneCairo ? XImageCairo[zone] : nullptr;
  if (!DisplayX11 || !im) return;
  if (im->obdata != nullptr) {
    const bool differe = PutsSansAttente && TypeFinPutShm >= 0;
    XShmPutImage(DisplayX11, FenetreX11, gcourant, im, srcX, srcY, dstX, dstY,
                 static_cast<unsigned>(L), static_cast<unsigned>(H), differe ? True : False);
    if (differe) {
      RequetePutShm = NextRequest(DisplayX11) - 1;
    } else {
      XSync(DisplayX11, False);
      RequetePutShm = 0;
    }
    return;
  }
  XPutImage(DisplayX11, FenetreX11, gcourant, im, srcX, srcY, dstX, dstY,
            static_cast<unsigned>(L), static_cast<unsigned>(H));
}

void FlushX() {
  if (DisplayX11) XFlush(DisplayX11);
}

}  // namespace

bool PutsSansAttente = false;

void ATTENDRE_PUTS_X11() {
  if (RequetePutShm == 0 || !DisplayX11) return;
  // The completion event (read without blocking) tells the server is past the put; else wait.
  XEventsQueued(DisplayX11, QueuedAfterReading);
  if (LastKnownRequestProcessed(DisplayX11) < RequetePutShm) XSync(DisplayX11, False);
  RequetePutShm = 0;
}

bool FIN_PUT_X11(int typeEvenement) { return TypeFinPutShm >= 0 && typeEvenement == TypeFinPutShm; }

namespace {

// Headless presenter: copies the zone's pixels into the window image and records the put.
void PutEnregistre(int zone, int srcX, int srcY, int dstX, int dstY, int L, int H) {
  Puts.push_back({zone, srcX, srcY, dstX, dstY, L, H});
  if (!ImageFenetre || zone < 0 || zone >= cNbZoneCairo || !ImageCairo[zone]) return;
  // Clip to the zone (source) and to the window image (destination), keeping them aligned.
  const int dx = dstX - srcX, dy = dstY - srcY;
  const int x0 = std::max({srcX, 0, -dx}), x1 = std::min({srcX + L, int(MaxEcranX), LargeurFenetre - dx});
  const int y0 = std::max({srcY, 0, -dy}), y1 = std::min({srcY + H, int(MaxEcranY), HauteurFenetre - dy});
  if (x1 <= x0 || y1 <= y0) return;
  FLUSH_ZONE(zone);
  if (surface[cCairo_0]) cairo_surface_flush(surface[cCairo_0]);
  const int mots = Stride / 4;
  for (int y = y0; y < y1; y++)
    memcpy(ImageFenetre + static_cast<long>(y + dy) * LargeurFenetre + x0 + dx,
           ImageCairo[zone] + static_cast<long>(y) * mots + x0,
           static_cast<size_t>(x1 - x0) * 4);
  if (surface[cCairo_0])
    cairo_surface_mark_dirty_rectangle(surface[cCairo_0], x0 + dx, y0 + dy, x1 - x0, y1 - y0);
}

void FlushRien() {}

XImage* CreerXImage(uint32_t* data) {
  if (!DisplayX11) return nullptr;
  if (XImage* shm = ImageShm(data)) return shm;
  XImage* im = XCreateImage(DisplayX11, VisuelX.visual, static_cast<unsigned>(nplanes), ZPixmap,
                            0, reinterpret_cast<char*>(data), static_cast<unsigned>(FenetreXMax),
                            static_cast<unsigned>(FenetreYMax), 32, Stride);
  if (im) {
    im->byte_order = LSBFirst;
    XInitImage(im);
  }
  return im;
}

void ContexteZone(int zone) {
  Cr_BASE[zone] = cairo_create(surface[zone]);
  cairo_select_font_face(Cr_BASE[zone], FontDeBase, CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace

tPresentateur Presentateur = {PutX, FlushX};

bool PresentationShm() { return XImageScrolling != nullptr && XImageScrolling->obdata != nullptr; }

std::vector<tPutEnregistre>& PutsEnregistres() { return Puts; }

// ---- Geometry ----

tTailleEcran CALCUL_TAILLE_ECRAN(int typeEcr, int appareil, int typeMicro) {
  tTailleEcran t;
  t.FondEcran = nullptr;
  switch (typeEcr) {
    case 0: t = {640, 480, 0, 0, nullptr}; break;
    case 1: t = {800, 600, 52, 2, nullptr}; break;
    case 2: t = {1024, 600, 52, 2, nullptr}; break;
    case 4: t = {1600, 900, 52, 2, nullptr}; break;
    default: t = {static_cast<short>(typeMicro != 0 ? 1278 : 1280), 800, 70, 3, nullptr}; break;
  }
  if (appareil == 1) t = {1280, 1024, 90, 3, nullptr};
  else if (appareil == 2) t = {1366, 768, 65, 3, "fondecran2"};
  return t;
}

void INIT_GEOMETRIE_ECRAN() {
  const tTailleEcran t = CALCUL_TAILLE_ECRAN(TypeEcr, Appareil_VKR7396, TypeMicro);
  FenetreXMax = MaxEcranX = t.L;
  FenetreYMax = MaxEcranY = t.H;
  HautTouche = t.HautTouche;
  InterTouche = t.InterTouche;
  FinStatusY = HautTouche;
  if (t.FondEcran) {
    // The 1366 x 768 wallpaper is loaded on first use.
    EFFACER_ICONE(&XIconeFondEcran);
    XIconeFondEcran.NomFichier = t.FondEcran;
  }
  ZoneGrisMenu = 10;
  cDebToucheMenu = static_cast<short>(MaxEcranX - 220);
}

// ---- Zones ----

cairo_surface_t* SURFACE_BUFFER(int zone) {
  if (zone < 0 || zone >= cNbZoneCairo) return nullptr;
  return zone == cCairo_0 ? surface[cCairo_ZONE_GRAPHIQUE] : surface[zone];
}

void FLUSH_SURFACE(int zone) {
  cairo_surface_t* s = SURFACE_BUFFER(zone);
  if (s) cairo_surface_flush(s);
}

void FLUSH_ZONE(int zone) {
  FLUSH_SURFACE(zone);
  if (zone == cCairo_ZONE_VECTEUR && AnneauVecteur.Origine != 0) REDRESSER_ZONE_VECTEUR();
}

namespace {

// FLUSH_ZONE for raw access limited to a rectangle: turned columns outside it stay turned.
void FlushRectangle(int zone, int x, int y, int l, int h) {
  FLUSH_SURFACE(zone);
  if (zone != cCairo_ZONE_VECTEUR || AnneauVecteur.Origine == 0) return;
  const tRectangle& r = AnneauVecteur.R;
  if (x < r.X + r.L && r.X < x + l && y < r.Y + r.H && r.Y < y + h) REDRESSER_ZONE_VECTEUR();
}

}  // namespace

// ---- Turned columns of the vector zone ----

tAnneauVecteur AnneauVecteur = {};

namespace {

// A rectangle of zone 2 that may be turned: inside the screen and the buffer present.
bool AnneauPossible(const tRectangle& r) {
  return ImageCairo[cCairo_ZONE_VECTEUR] != nullptr && r.L > 0 && r.H > 0 && r.X >= 0 && r.Y >= 0 &&
         r.X + r.L <= MaxEcranX && r.Y + r.H <= MaxEcranY;
}

bool MemeRectangle(const tRectangle& a, const tRectangle& b) {
  return a.X == b.X && a.Y == b.Y && a.L == b.L && a.H == b.H;
}

// Copies the turned rectangle of zone 2 in place order into `to` (a buffer of the zones' stride);
// to may not be zone 2.
void DeroulerAnneau(uint32_t* to) {
  const tAnneauVecteur& a = AnneauVecteur;
  const uint32_t* from = ImageCairo[cCairo_ZONE_VECTEUR];
  const long mots = Stride / 4;
  const tRectangle& r = a.R;
  if (a.Vertical) {
    for (int j = 0; j < r.H; ++j)
      memcpy(to + (r.Y + j) * mots + r.X, from + (r.Y + (j + a.Origine) % r.H) * mots + r.X,
             static_cast<size_t>(r.L) * 4);
    return;
  }
  const int tete = r.L - a.Origine;
  for (int y = r.Y; y < r.Y + r.H; ++y) {
    const uint32_t* s = from + y * mots + r.X;
    uint32_t* d = to + y * mots + r.X;
    memcpy(d, s + a.Origine, static_cast<size_t>(tete) * 4);
    memcpy(d + tete, s, static_cast<size_t>(a.Origine) * 4);
  }
}

}  // namespace

void REDRESSER_ZONE_VECTEUR() {
  tAnneauVecteur& a = AnneauVecteur;
  if (a.Origine == 0) return;
  uint32_t* b = ImageCairo[cCairo_ZONE_VECTEUR];
  if (b == nullptr || !AnneauPossible(a.R)) {
    a.Origine = 0;
    return;
  }
  FLUSH_SURFACE(cCairo_ZONE_VECTEUR);
  const long mots = Stride / 4;
  const tRectangle& r = a.R;
  if (a.Vertical) {
    // Through a copy of the rectangle's rows (rare: something other than the chart touched it).
    std::vector<uint32_t> tmp(static_cast<size_t>(r.L) * r.H);
    for (int j = 0; j < r.H; ++j)
      memcpy(tmp.data() + static_cast<long>(j) * r.L, b + (r.Y + (j + a.Origine) % r.H) * mots + r.X,
             static_cast<size_t>(r.L) * 4);
    for (int j = 0; j < r.H; ++j)
      memcpy(b + (r.Y + j) * mots + r.X, tmp.data() + static_cast<long>(j) * r.L, static_cast<size_t>(r.L) * 4);
  } else {
    std::vector<uint32_t> ligne(static_cast<size_t>(a.Origine));
    const size_t tete = static_cast<size_t>(r.L - a.Origine);
    for (int y = r.Y; y < r.Y + r.H; ++y) {
      uint32_t* d = b + y * mots + r.X;
      memcpy(ligne.data(), d, ligne.size() * 4);
      memmove(d, d + a.Origine, tete * 4);
      memcpy(d + tete, ligne.data(), ligne.size() * 4);
    }
  }
  a.Origine = 0;
  DIRTY_ZONE(cCairo_ZONE_VECTEUR, r.X, r.Y, r.L, r.H);
}

cairo_t* CR_DANS(double x, double y, double l, double h) {
  const tAnneauVecteur& a = AnneauVecteur;
  if (a.Origine == 0 || Cr_ptr != &Cr_BASE[cCairo_ZONE_VECTEUR] || *Cr_ptr == nullptr) return *Cr_ptr;
  // The rectangle's device-space bounds, one pixel wider for antialiasing.
  cairo_t* cr = *Cr_ptr;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  const double cx[4] = {x, x + l, x, x + l}, cy[4] = {y, y, y + h, y + h};
  for (int i = 0; i < 4; ++i) {
    double dx = cx[i], dy = cy[i];
    cairo_user_to_device(cr, &dx, &dy);
    x0 = std::min(x0, dx);
    x1 = std::max(x1, dx);
    y0 = std::min(y0, dy);
    y1 = std::max(y1, dy);
  }
  const tRectangle& r = a.R;
  if (x0 - 1 < r.X + r.L && r.X < x1 + 1 && y0 - 1 < r.Y + r.H && r.Y < y1 + 1) REDRESSER_ZONE_VECTEUR();
  return cr;
}

void TOURNER_ZONE_VECTEUR(const tRectangle& r, char vertical, int k, uint32_t fond) {
  tAnneauVecteur& a = AnneauVecteur;
  if (!AnneauPossible(r) || k <= 0) return;
  if (a.Origine != 0 && (!MemeRectangle(a.R, r) || a.Vertical != vertical)) REDRESSER_ZONE_VECTEUR();
  FLUSH_SURFACE(cCairo_ZONE_VECTEUR);
  a.R = r;
  a.Vertical = vertical;
  uint32_t* b = ImageCairo[cCairo_ZONE_VECTEUR];
  const long mots = Stride / 4;
  if (vertical) {
    // The pixels move down by k: line j now holds what line j - k held; lines 0..k cleared.
    k = std::min<int>(k, r.H);
    a.Origine = (a.Origine + r.H - k % r.H) % r.H;
    for (int j = 0; j < std::min<int>(k + 1, r.H); ++j) {
      uint32_t* d = b + (r.Y + (j + a.Origine) % r.H) * mots + r.X;
      std::fill(d, d + r.L, fond);
    }
  } else {
    // The pixels move left by k: the k columns freed on the right are cleared.
    k = std::min<int>(k, r.L);
    a.Origine = (a.Origine + k) % r.L;
    const int debut = (r.L - k + a.Origine) % r.L;   // stored place of the first freed column
    const int avant = std::min(k, r.L - debut);      // freed columns before the wrap
    for (int y = r.Y; y < r.Y + r.H; ++y) {
      uint32_t* d = b + y * mots + r.X;
      std::fill(d + debut, d + debut + avant, fond);
      std::fill(d, d + (k - avant), fond);
    }
  }
  DIRTY_ZONE(cCairo_ZONE_VECTEUR, r.X, r.Y, r.L, r.H);
}

void DIRTY_ZONE(int zone, int x, int y, int l, int h) {
  cairo_surface_t* s = SURFACE_BUFFER(zone);
  if (s && l > 0 && h > 0) cairo_surface_mark_dirty_rectangle(s, x, y, l, h);
}

void INIT_DEM_SCROLL() {
  AnneauVecteur = {};
  LongTabScroll = static_cast<long>(FenetreXMax) * FenetreYMax * 4;
  Stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, FenetreXMax);
  vecteur_scroll = static_cast<uint32_t*>(calloc(static_cast<size_t>(LongTabScroll), 1));
  image_scroll = AllouerPixels(static_cast<size_t>(LongTabScroll));
  // The composed image is painted whole at once (the start page): its pages are mapped in one
  // call rather than faulted in one by one by the first paint.
  TOUCHER_PAGES(image_scroll, static_cast<size_t>(LongTabScroll));
  unsigned char** tables[] = {&ReticuleExtremite, &ReticuleLigne, &ReticuleLigne_PixH,
                              &ReticuleLigne_PixH_PixV, &ReticuleLigneLogarithme,
                              &TableauReticuleLCD};
  for (unsigned char** t : tables) *t = static_cast<unsigned char*>(calloc(FenetreXMax, 1));
  SizePixel = 4;
  XImageScrolling = CreerXImage(image_scroll);
}

void INIT_CR_ZONE(int zone) {
  uint32_t* buf = AllouerPixels(static_cast<size_t>(LongTabScroll));
  ImageCairo[zone] = buf;
  surface[zone] = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(buf),
                                                      CAIRO_FORMAT_ARGB32, FenetreXMax,
                                                      FenetreYMax, Stride);
  // The buffer comes zeroed (transparent): no paint, whose page faults cost more than the
  // rest of the zone's set-up.
  ContexteZone(zone);
  XImageCairo[zone] = CreerXImage(buf);
  CHANGE_CAIRO(zone);
  cairo_set_antialias(Cr_BASE[zone], AntiAlias == 0 ? CAIRO_ANTIALIAS_NONE
                                                    : CAIRO_ANTIALIAS_DEFAULT);
  CALCUL_POLICES();
}

namespace {

// Zone 0 as an image standing for the window (headless).
void SurfaceFenetreImage() {
  LargeurFenetre = MaxEcranX + 200 * EmulPapier;
  HauteurFenetre = MaxEcranY;
  ImageFenetre = static_cast<uint32_t*>(
      calloc(static_cast<size_t>(LargeurFenetre) * HauteurFenetre, 4));
  surface[cCairo_0] = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(ImageFenetre), CAIRO_FORMAT_ARGB32, LargeurFenetre,
      HauteurFenetre, LargeurFenetre * 4);
}

}  // namespace

namespace {

std::thread PeintreFondPng;   // main thread starts and joins it

}  // namespace

void PEINDRE_FOND_PNG_A_COTE() {
  ATTENDRE_FOND_PNG();
  CHARGER_ICONE(&XIconeFondEcran);
  cairo_t* cr = Cr_BASE[cCairo_ZONE_PNG];
  if (cr == nullptr) return;
  PeintreFondPng = FIL([cr] { AFF_PNG_ECRAN_DANS(&XIconeFondEcran, cr); });
}

void ATTENDRE_FOND_PNG() {
  if (PeintreFondPng.joinable()) PeintreFondPng.join();
}

void INIT_CAIRO(bool fondDiffere) {
  if (!DisplayX11) SurfaceFenetreImage();
  ContexteZone(cCairo_0);
  Cr_BASE_Base = Cr_BASE[cCairo_0];
  format = CAIRO_FORMAT_ARGB32;
  Stride = cairo_format_stride_for_width(format, FenetreXMax);
  ImageCairo[cCairo_0] = image_scroll;
  ImageCairo[cCairo_ZONE_GRAPHIQUE] = image_scroll;
  XImageCairo[cCairo_0] = XImageScrolling;
  XImageCairo[cCairo_ZONE_GRAPHIQUE] = XImageScrolling;
  surface[cCairo_ZONE_GRAPHIQUE] = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(image_scroll), CAIRO_FORMAT_ARGB32, FenetreXMax,
      FenetreYMax, Stride);
  ContexteZone(cCairo_ZONE_GRAPHIQUE);
  for (int zone : {3, 5, 6, 7, 4, 8, 2, 9}) INIT_CR_ZONE(zone);
  TRACE_DEMARRAGE("zones");
  free(vecteur_scroll);
  vecteur_scroll = ImageCairo[cCairo_ZONE_VECTEUR];
  // Background picture scaled to the whole screen, drawn once.
  CHANGE_CAIRO(cCairo_ZONE_PNG);
  if (!fondDiffere) AFF_PNG_ECRAN(&XIconeFondEcran);
  CHANGE_CAIRO(cCairo_0);
  TRACE_DEMARRAGE("picture");
  CHANGE_POLICE(17);
  INIT_POLICE_7383();
}

void CHANGE_CAIRO(int zone) {
  if (zone < 0 || zone >= cNbZoneCairo || !Cr_BASE[zone]) return;
  TexteSansFond = 0;
  Cairo_Courant = zone;
  Cr_ptr = &Cr_BASE[zone];
  // Settings only: the context's pixels are not touched, turned columns may stay turned.
  cairo_select_font_face(*Cr_ptr, FontDeBase, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // The text metrics (HauteurCarac, ...) are global: keep the zone's size in line with them.
  cairo_set_font_size(*Cr_ptr, std::max(PoliceCourante - 3, 1));
  ANTI_ALIAS();
  cairo_set_line_width(*Cr_ptr, 1.0);
}

void INIT_ECRAN_SANS_X() {
  LIBERER_ECRAN();
  Presentateur = {PutEnregistre, FlushRien};
  INIT_GEOMETRIE_ECRAN();
  CALCUL_COULEUR();
  INIT_DEM_SCROLL();
  FenetreTotal = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
  INIT_CAIRO();
  INIT_POLICE();
  BDT_Curseur = 10000.0;
  FenetreVisu = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
}

void INIT_ECRAN(bool fondDiffere) {
  INIT_GEOMETRIE_ECRAN();
  if (TypeMicro == 4) System("sh /etc/init.d/ScreenResolution.sh");
  // The background picture (its name is the screen's, known from here on) is decoded while the
  // display is opened; INIT_CAIRO paints it first. Not with names converted to UTF-8: that
  // conversion shares its buffer with the text drawing.
  std::thread fond;
  if (FichierUTF != 1) fond = FIL([] { CHARGER_ICONE(&XIconeFondEcran); });
  auto fondCharge = [&fond] {
    if (fond.joinable()) fond.join();
  };

  const char* nom = getenv("DISPLAY");
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    fondCharge();
    fprintf(stderr, "vkr7395: cannot open X display \"%s\"\n", nom ? nom : "");
    exit(1);
  }
  EcranX11 = DefaultScreen(d);
  Visual* v = DefaultVisual(d, EcranX11);
  const int depth = DefaultDepth(d, EcranX11);
  if (!(v->c_class == TrueColor && (depth == 24 || depth == 32))) {
    fprintf(stderr, "vkr7395: X screen depth %d not supported (24-bit TrueColor needed)\n",
            depth);
    fondCharge();
    XCloseDisplay(d);
    exit(1);
  }
  DisplayX11 = d;
  gcourant = DefaultGC(d, EcranX11);
  // A new context: give it the current colours, which the colour cache believes it holds.
  XSetForeground(d, gcourant, CoulCar & BitCoul);
  XSetBackground(d, gcourant, CoulFond & BitCoul);
  SavColorText = CoulCar;
  SavColorFond = CoulFond;
  nplanes = depth;
  XVisualInfo modele = {};
  modele.screen = EcranX11;
  int n = 0;
  XVisualInfo* liste = XGetVisualInfo(d, VisualScreenMask, &modele, &n);
  VisuelX = {};
  VisuelX.visual = v;
  VisuelX.depth = depth;
  for (int i = 0; i < n; i++)
    if (liste[i].visual == v) VisuelX = liste[i];

  const unsigned largeur = static_cast<unsigned>(MaxEcranX + 200 * EmulPapier);
  FenetreX11 = XCreateSimpleWindow(d, RootWindow(d, EcranX11), 0, 0, largeur,
                                   static_cast<unsigned>(MaxEcranY), 0, WhitePixel(d, EcranX11),
                                   BlackPixel(d, EcranX11));
  LargeurFenetre = static_cast<int>(largeur);
  HauteurFenetre = MaxEcranY;
  XSelectInput(d, FenetreX11, KeyPressMask | ButtonPressMask | ButtonReleaseMask | ExposureMask);
  XMapWindow(d, FenetreX11);
  XDisplayKeycodes(d, &minkc, &maxkc);
  nbrekc = maxkc - minkc + 1;
  int parCode = 0;
  if (ClavierX) XFree(ClavierX);
  ClavierX = XGetKeyboardMapping(d, static_cast<KeyCode>(minkc), nbrekc, &parCode);
  XStoreName(d, FenetreX11, "VKR7395");
  XRaiseWindow(d, FenetreX11);
  if (liste) XFree(liste);
  // A window manager may place the window; keep it at (0, 0).
  XMoveWindow(d, FenetreX11, 0, 0);

  ZoneGrisMenu = 10;
  cDebToucheMenu = static_cast<short>(MaxEcranX - 220);
  XEvent ev;
  do {
    XNextEvent(d, &ev);
  } while (ev.type != Expose);
  TRACE_DEMARRAGE("display");

  INIT_CURSEUR();
  CALCUL_COULEUR();
  INIT_DEM_SCROLL();
  FenetreTotal = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
  XWarpPointer(d, None, FenetreX11, 0, 0, 0, 0, 0, 0);

  // Zone 0: a cairo surface on the window itself.
  surface[cCairo_0] = cairo_xlib_surface_create(d, FenetreX11, v, MaxEcranX, MaxEcranY);
  Presentateur = {PutX, FlushX};
  fondCharge();
  INIT_CAIRO(fondDiffere);
  INIT_POLICE();
  BDT_Curseur = 10000.0;
  FenetreVisu = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
}

void LIBERER_ECRAN() {
  ATTENDRE_FOND_PNG();
  AnneauVecteur = {};
  for (int z = 0; z < cNbZoneCairo; z++) {
    if (Cr_BASE[z]) cairo_destroy(Cr_BASE[z]);
    if (surface[z]) cairo_surface_destroy(surface[z]);
    Cr_BASE[z] = nullptr;
    surface[z] = nullptr;
  }
  for (int z = 0; z < cNbZoneCairo; z++) {
    // X images own nothing here: their data is freed below with the buffers.
    if (XImageCairo[z] && z != cCairo_0 && z != cCairo_ZONE_GRAPHIQUE) {
      XImageCairo[z]->data = nullptr;
      XImageCairo[z]->obdata = nullptr;   // an XShm image's segment is ours
      XDestroyImage(XImageCairo[z]);
    }
    XImageCairo[z] = nullptr;
    if (z >= 2 && ImageCairo[z]) LibererPixels(ImageCairo[z]);
    ImageCairo[z] = nullptr;
  }
  if (XImageScrolling) {
    XImageScrolling->data = nullptr;
    XImageScrolling->obdata = nullptr;
    XDestroyImage(XImageScrolling);
    XImageScrolling = nullptr;
  }
  LibererPixels(image_scroll);
  image_scroll = nullptr;
  vecteur_scroll = nullptr;
  unsigned char** tables[] = {&ReticuleExtremite, &ReticuleLigne, &ReticuleLigne_PixH,
                              &ReticuleLigne_PixH_PixV, &ReticuleLigneLogarithme,
                              &TableauReticuleLCD};
  for (unsigned char** t : tables) {
    free(*t);
    *t = nullptr;
  }
  free(ImageFenetre);
  ImageFenetre = nullptr;
  Puts.clear();
  EFFACER_TOUTES_LES_ICONES();
  Cr_BASE_Base = nullptr;
  Cr_ptr = &CrNul;
  Cairo_Courant = 0;
  if (DisplayX11) {
    if (ClavierX) XFree(ClavierX);
    ClavierX = nullptr;
    LIBERER_POLICE_X();
    XCloseDisplay(DisplayX11);
    DisplayX11 = nullptr;
    ShmRefuse = false;
    TypeFinPutShm = -1;
    RequetePutShm = 0;
    gcourant = nullptr;
    FenetreX11 = 0;
  }
}

void ATTENTE_X11() {
  if (!DisplayX11) return;
  XEvent ev;
  while (XPending(DisplayX11)) {
    XNextEvent(DisplayX11, &ev);
    if (FIN_PUT_X11(ev.type)) continue;
    NbAttenteX11++;
    NbEvenementsX11.fetch_add(1, std::memory_order_relaxed);   // taken from the queue, like the loop's
    // A release dropped here still ends the press: otherwise the dispatch would take the next
    // press for the same one held down, and ignore it.
    if (ev.type == ButtonRelease) {
      TOUCHE_RELEASE();
      TchSouris = 0;
    }
  }
}

// ---- Puts on the window ----

void XPUT(int srcX, int srcY, int dstX, int dstY, int L, int H) {
  // Keep the source inside the image: XPutImage fails on a rectangle outside it.
  if (srcX < 0) { dstX -= srcX; L += srcX; srcX = 0; }
  if (srcY < 0) { dstY -= srcY; H += srcY; srcY = 0; }
  if (srcX + L > MaxEcranX) L = MaxEcranX - srcX;
  if (srcY + H > MaxEcranY) H = MaxEcranY - srcY;
  if (L <= 0 || H <= 0) return;
  if (surface[cCairo_0]) cairo_surface_flush(surface[cCairo_0]);
  FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
  Presentateur.Put(cCairo_ZONE_GRAPHIQUE, srcX, srcY, dstX, dstY, L, H);
}

void AFF_ZONE_LCD(const tRectangle& rect) {
  XPUT(rect.X, rect.Y, rect.X, rect.Y, rect.L, rect.H);
  Presentateur.Flush();
}

// ---- Copies and fills ----

namespace {

// Normalises a rectangle to the screen as the copy functions do.
void Normaliser(tRectangle& r) {
  if (r.X < 0 || r.X > MaxEcranX) r.X = 0;
  if (r.Y < 0 || r.Y > MaxEcranY) r.Y = 0;
  if (r.L < 0) r.L = MaxEcranX;
  if (r.H < 0) r.H = MaxEcranY;
  if (r.X + r.L > MaxEcranX) r.L = static_cast<short>(MaxEcranX - r.X);
  if (r.Y + r.H > MaxEcranY) r.H = static_cast<short>(MaxEcranY - r.Y);
}

bool ZoneValide(int z) { return z >= 0 && z < cNbZoneCairo && ImageCairo[z]; }

}  // namespace

void COPY_ZONE_GRAPHIQUE(tRectangle& rect, int from, int to) {
  Normaliser(rect);
  if (Test_Preemptr == 1 || !ZoneValide(from) || rect.L <= 0 || rect.H <= 0) return;
  // What the copy puts in the composed image, or straight on the window, replaces what the
  // composed image showed there (for the box log).
  if ((to == cCairo_0 || to == cCairo_ZONE_GRAPHIQUE) && from != cCairo_ZONE_GRAPHIQUE)
    VERIF_BOITE_ZONE('F', cCairo_ZONE_GRAPHIQUE, rect.X, rect.Y, rect.L, rect.H);
  if (to == cCairo_0) {
    if (surface[cCairo_0]) cairo_surface_flush(surface[cCairo_0]);
    FLUSH_ZONE(from);
    Presentateur.Put(from, rect.X, rect.Y, rect.X, rect.Y, rect.L, rect.H);
    Presentateur.Flush();
    return;
  }
  if (!ZoneValide(to) || ImageCairo[from] == ImageCairo[to]) return;
  if (from == cCairo_ZONE_VECTEUR && AnneauVecteur.Origine != 0 && MemeRectangle(rect, AnneauVecteur.R)) {
    // The chart's turned columns, put in order while copied.
    FLUSH_SURFACE(from);
    FLUSH_ZONE(to);
    DeroulerAnneau(ImageCairo[to]);
    DIRTY_ZONE(to, rect.X, rect.Y, rect.L, rect.H);
    return;
  }
  FlushRectangle(from, rect.X, rect.Y, rect.L, rect.H);
  FlushRectangle(to, rect.X, rect.Y, rect.L, rect.H);
  const int mots = Stride / 4;
  for (int y = rect.Y; y < rect.Y + rect.H; y++)
    memcpy(ImageCairo[to] + static_cast<long>(y) * mots + rect.X,
           ImageCairo[from] + static_cast<long>(y) * mots + rect.X,
           static_cast<size_t>(rect.L) * 4);
  DIRTY_ZONE(to, rect.X, rect.Y, rect.L, rect.H);
}

void COPY_ZONE_GRAPHIQUE(const tRectangle& rect, int from, int to) {
  tRectangle r = rect;
  COPY_ZONE_GRAPHIQUE(r, from, to);
}

void COPY_ZONE_CAIRO_TRANSPARENCE(const tRectangle& rect, int from, int to, float alpha) {
  if (Test_Preemptr == 1) return;
  if (from < 0 || from >= cNbZoneCairo || to < 0 || to >= cNbZoneCairo) return;
  if (!surface[from] || !Cr_BASE[to] || from == to) return;
  if (from == cCairo_ZONE_VECTEUR || to == cCairo_ZONE_VECTEUR) REDRESSER_ZONE_VECTEUR();
  cairo_t* cr = Cr_BASE[to];
  cairo_save(cr);
  cairo_set_source_surface(cr, surface[from], 0, 0);
  cairo_rectangle(cr, rect.X, rect.Y, rect.L, rect.H);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void COPY_ZONE_CAIRO(const tRectangle& rect, int from, int to) {
  COPY_ZONE_CAIRO_TRANSPARENCE(rect, from, to, 1.0f);
}

void COPY_ZONE_PAR_PIXEL(const tRectangle& rect, int from, int to) {
  if (Test_Preemptr == 1 || !ZoneValide(from) || !ZoneValide(to)) return;
  int x = rect.X, y = rect.Y, l = rect.L, h = rect.H;
  if (!Couper(x, y, l, h) || ImageCairo[from] == ImageCairo[to]) return;
  FLUSH_ZONE(from);
  FLUSH_ZONE(to);
  const int mots = Stride / 4;
  for (int j = y; j < y + h; j++) {
    const uint32_t* s = ImageCairo[from] + static_cast<long>(j) * mots;
    uint32_t* d = ImageCairo[to] + static_cast<long>(j) * mots;
    for (int i = x; i < x + l; i++)
      if (s[i] != 0) d[i] = s[i];
  }
  DIRTY_ZONE(to, x, y, l, h);
}

void COPY_ZONE_VECTEUR() { COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE); }

void PEINDRE_ZONE_ECRAN(const tRectangle& rect, int zone, uint32_t colour) {
  if (zone == cCairo_0) {
    CoulCar = CoulFond = colour;
    bar(rect.X, rect.Y, rect.X + rect.L - 1, rect.Y + rect.H - 1);
    return;
  }
  if (!ZoneValide(zone)) return;
  int x = rect.X, y = rect.Y, l = rect.L, h = rect.H;
  if (!Couper(x, y, l, h)) return;
  FlushRectangle(zone, x, y, l, h);
  const int mots = Stride / 4;
  for (int j = y; j < y + h; j++) {
    uint32_t* d = ImageCairo[zone] + static_cast<long>(j) * mots + x;
    std::fill(d, d + l, colour);
  }
  DIRTY_ZONE(zone, x, y, l, h);
  VERIF_BOITE_ZONE('F', zone, x, y, l, h);
}

void PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(const tRectangle& rect, int zone, uint32_t colour) {
  PEINDRE_ZONE_ECRAN(rect, zone, colour | 0xFF000000u);
}

// ---- Presentation ----

void ECR_FORM_INTERNE() {
  if (ValiditeFenetreGlobal)
    COPY_ZONE_CAIRO_TRANSPARENCE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE,
                                 TransparenceFormeInterne);
}

namespace {

// Zone 1 under a semi-transparent form, kept while the form is blended for a put: the blend is
// undone after the put, so presenting twice never blends the form over itself.
std::vector<uint32_t> SousForme;
tRectangle RectSousForme = {};

bool GarderSousForme() {
  if (!ValiditeFenetreGlobal || TransparenceFormeInterne >= 1.0f) return false;
  if (!ZoneValide(cCairo_ZONE_GRAPHIQUE)) return false;
  int x = FenetreGlobal.X, y = FenetreGlobal.Y, l = FenetreGlobal.L, h = FenetreGlobal.H;
  if (!Couper(x, y, l, h)) return false;
  RectSousForme = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                   0, 0, 0};
  LIRE_IMAGE_ZONE(RectSousForme, &SousForme);
  return true;
}

void RendreSousForme() { ECRIRE_IMAGE_ZONE(RectSousForme, SousForme); }

}  // namespace

// Rows are copied with memcpy (the buffer never overlaps the image): the sanitized build's
// memmove, which std::copy calls, goes a byte at a time, and these rectangles are copied at
// every presentation under a form and several times at every remote command error.
void LIRE_IMAGE_ZONE(const tRectangle& r, std::vector<uint32_t>* pixels) {
  FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
  const int mots = Stride / 4;
  pixels->resize(static_cast<size_t>(r.L) * static_cast<size_t>(r.H));
  for (int j = 0; j < r.H; ++j)
    std::memcpy(pixels->data() + static_cast<long>(j) * r.L,
                ImageCairo[cCairo_ZONE_GRAPHIQUE] + static_cast<long>(r.Y + j) * mots + r.X,
                static_cast<size_t>(r.L) * sizeof(uint32_t));
}

void ECRIRE_IMAGE_ZONE(const tRectangle& r, const std::vector<uint32_t>& pixels) {
  FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
  const int mots = Stride / 4;
  for (int j = 0; j < r.H; ++j)
    std::memcpy(ImageCairo[cCairo_ZONE_GRAPHIQUE] + static_cast<long>(r.Y + j) * mots + r.X,
                pixels.data() + static_cast<long>(j) * r.L, static_cast<size_t>(r.L) * sizeof(uint32_t));
  DIRTY_ZONE(cCairo_ZONE_GRAPHIQUE, r.X, r.Y, r.L, r.H);
}

void AFFICH_IMAGE_ZONE(int X, int Y, int L, int H) {
  if (H == 0) return;
  const bool sousForme = GarderSousForme();
  AFFICHAGE_LIGNE_POINTILLEE();
  if (Config.ModeVisuLCD != cVisuXY) ECR_TEXTE_INTERNE_RETICULE();
  if (!(ContexteGraphique.PageGraphique == 1 && Config.Valid_Epa_1000)) {
    ECR_ZONE_MATH();
    ECR_ZONE_CURSEUR();
  }
  AFFICH_FFT();
  ECR_FORM_INTERNE();
  // The remote error window over everything, taken off again once put.
  const bool erreur = POSER_FENETRE_DEBUG(X, Y, L, H);
  // The bar is put straight on the window as the last overlay: only a put that covers part of
  // it can hide it (the live chart puts its strip many times a second).
  if (MENU_BASE_DANS_ZONE(X, Y, L, H)) AFFICHE_MENU_BASE();

  const tRectangle& A = RectAide;
  const int ax0 = A.X, ay0 = A.Y, ax1 = A.X + A.L, ay1 = A.Y + A.H;
  const int x1 = X + L, y1 = Y + H;
  const bool recouvre = ax0 < x1 && ax1 > X && ay0 < y1 && ay1 > Y && A.L > 0 && A.H > 0;
  if (FenetreInterne == 0 || !recouvre) {
    XPUT(X, Y, X, Y, L, H);
  } else {
    // Only the parts outside RectAide: the box shown there stays on the screen.
    auto put = [](int a, int b, int c, int d) {
      if (c > a && d > b) XPUT(a, b, a, b, c - a, d - b);
    };
    const int cx0 = std::max(X, ax0);
    if (ax0 > X) put(X, Y, std::min(ax0, x1), y1);
    if (Y < ay0) put(cx0, Y, x1, std::min(ay0, y1));
    if (ay1 < y1) put(cx0, std::max(ay1, Y), x1, y1);
    if (ax1 < x1) put(std::max(ax1, cx0), std::max(Y, ay0), x1, std::min(y1, ay1));
  }
  Presentateur.Flush();
  // The put just made reads the pixels given back under the error window and the form.
  if (sousForme || erreur) ATTENDRE_PUTS_X11();
  if (erreur) RETIRER_FENETRE_DEBUG();
  if (sousForme) RendreSousForme();
}

void AFFICH_IMAGE_ZONE(const tRectangle* rect) {
  if (rect) AFFICH_IMAGE_ZONE(rect->X, rect->Y, rect->L, rect->H);
}

void REAFFICH_FENETRE_SCROLL() { AFFICH_IMAGE_ZONE(&FenetreScroll); }

void RESET_VECTEUR_ECRAN() {
  const uint32_t c = VRAICOUL_FOND();
  if (ContexteGraphique.ModeVisuLCD == cVisuXY) INIT_TAB_BORNE();
  if (FenetreScroll.Y != FenetreVisu.Y) {
    const tRectangle bande = {FenetreVisu.X, static_cast<short>(FenetreVisu.Y + Hauteur_Num),
                              FenetreVisu.L,
                              static_cast<short>(FenetreScroll.Y - FenetreVisu.Y - Hauteur_Num),
                              0, 0, 0};
    PEINDRE_ZONE_ECRAN(bande, cCairo_ZONE_GRAPHIQUE, c);
    PEINDRE_ZONE_ECRAN(bande, cCairo_ZONE_VECTEUR, c);
    // Under a memory page's status line, left of the base bar, the status line's background.
    PEINDRE_BANDE_SOUS_STATUS(cCairo_ZONE_GRAPHIQUE);
    PEINDRE_BANDE_SOUS_STATUS(cCairo_ZONE_VECTEUR);
  }
  PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_GRAPHIQUE, c);
  PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_VECTEUR, c);
}

void AFFICHER_FENETRE_BANDEAU() {
  tRectangle r = {static_cast<short>(FenetreGlobal.X - 2), static_cast<short>(FenetreGlobal.Y - 2),
                  static_cast<short>(FenetreGlobal.L + 4), static_cast<short>(FenetreGlobal.H + 4),
                  0, 0, 0};
  COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
  CHANGE_CAIRO(cCairo_0);
}

void CENTRE_FENETRE() {
  const int q = MaxEcranX / 4 - 5;
  FenetreGlobal.X = static_cast<short>(q + (MaxEcranX - q) / 2 - FenetreGlobal.L / 2);
  FenetreGlobal.Y =
      static_cast<short>(HautTouche + (MaxEcranY - HautTouche) / 2 - FenetreGlobal.H / 2);
}
