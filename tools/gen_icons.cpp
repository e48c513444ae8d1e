// gen_icons: draws the recorder's icons and pictures with cairo and writes them as PNG files
// into every folder given on the command line. Output is deterministic (no text, no time).
//
//   gen_icons OUTDIR [OUTDIR...]
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws a table of small pictures, one row at a time. main walks kIcons, settles the size of each
// row, hands Draw a new transparent surface, then writes the result under the row's stem in each
// output folder. Draw picks the drawing steps by Shape and builds on Tile, Arrow and Box, which
// paint the backgrounds, and on Rgb and RoundRect, which only set the colour or add a path. All of
// them share one cairo context, so the colour, line width and unfinished path left by one step
// carry over to the next. Most symbols are laid out on a grid of 48 units and scaled by the icon's
// width.
enum Shape {
  kTile,          // rounded tile with a light inner square
  kArrowUp, kArrowDown, kArrowLeft, kArrowRight,
  kCheckOn, kCheckOff, kRadioOn, kRadioOff,
  kWarning,       // triangle with an exclamation bar
  kStop,          // octagon with a white bar
  kCross,         // X mark
  kTick,          // V mark
  kPlus, kMinus,
  kDisc,
  kScreen,        // monitor outline
  kChart,         // axes with a trace
  kDisk,          // cylinder
  kKey,           // USB key
  kHourglass,     // two glass bulbs between two bars, sand in the lower one
  kBatteryH, kBatteryV, kBatteryChargeH, kBatteryChargeV,
  kPlay, kRecord,
  kPause,         // two bars
  kWaves,         // wireless
  kPlug,          // wired network
  kGradient,      // wallpaper
  kFlatCentre,    // full-screen picture with a flat centre
  kLogo,
};

// One row of the table: the stem becomes the file name, and the shape picks the branch of Draw.
// The colour is the main tint; several shapes add fixed greys, whites or blues of their own that
// the table cannot change.
struct Icon {
  const char* stem;
  int w, h;         // 0: 48x48, or 32x32 for stems ending in "32"
  uint32_t colour;  // 0xRRGGBB
  Shape shape;
};

// To add an icon that reuses a shape, a new row is enough. Stems must differ, since two rows with
// the same stem would write the same path and the later one would win. A row with w = 0 has its h
// ignored, so give both sizes or neither.
const Icon kIcons[] = {
    {"checkon", 24, 24, 0x2060C0, kCheckOn},
    {"checkoff", 24, 24, 0x2060C0, kCheckOff},
    {"radioon", 24, 24, 0x2060C0, kRadioOn},
    {"radiooff", 24, 24, 0x2060C0, kRadioOff},
    {"gohaut", 0, 0, 0x3070D0, kArrowUp},
    {"gobas", 0, 0, 0x3070D0, kArrowDown},
    {"gogauche", 0, 0, 0x3070D0, kArrowLeft},
    {"godroite", 0, 0, 0x3070D0, kArrowRight},
    {"go_up48", 0, 0, 0x2E8B57, kArrowUp},
    {"go_down48", 0, 0, 0x2E8B57, kArrowDown},
    {"gauche48", 0, 0, 0x2E8B57, kArrowLeft},
    {"droite48", 0, 0, 0x2E8B57, kArrowRight},
    {"fleche_inc_32", 0, 0, 0x3070D0, kArrowUp},
    {"fleche_dec_32", 0, 0, 0x3070D0, kArrowDown},
    {"attention", 0, 0, 0xF0B000, kWarning},
    {"sablier", 0, 0, 0xC09040, kHourglass},
    {"petitattention", 32, 32, 0xF0B000, kWarning},
    {"stop", 0, 0, 0xD02020, kStop},
    {"abort", 0, 0, 0xD02020, kCross},
    {"valid", 0, 0, 0x20A040, kTick},
    {"retour", 0, 0, 0x3070D0, kArrowLeft},
    {"goto", 0, 0, 0x3070D0, kArrowRight},
    {"horloge32", 0, 0, 0x3070D0, kDisc},
    {"reset32", 0, 0, 0xD02020, kCross},
    {"sauve32", 0, 0, 0x20A040, kArrowDown},
    {"recupere32", 0, 0, 0x20A040, kArrowUp},
    {"avancerapide", 0, 0, 0x3070D0, kPlay},
    {"launch", 0, 0, 0x20A040, kPlay},
    {"media_playback_start", 0, 0, 0x20A040, kPlay},
    {"media_playback_pause", 0, 0, 0x3070D0, kPause},
    {"media_record", 0, 0, 0xD02020, kRecord},
    {"zoomplus", 0, 0, 0x505050, kPlus},
    {"zoommoins", 0, 0, 0x505050, kMinus},
    {"frontplus", 0, 0, 0x806000, kPlus},
    {"frontmoins", 0, 0, 0x806000, kMinus},
    {"frontdiff", 0, 0, 0x806000, kCross},
    {"addext", 0, 0, 0x20A040, kPlus},
    {"ecran", 0, 0, 0x404040, kScreen},
    {"vnc", 0, 0, 0x6040A0, kScreen},
    {"photo", 0, 0, 0x404040, kTile},
    {"grapheft", 0, 0, 0x2060C0, kChart},
    {"graphexy", 0, 0, 0x2060C0, kChart},
    {"graphevectxy", 0, 0, 0x2080A0, kChart},
    {"graphetexte", 0, 0, 0x2060C0, kTile},
    {"graphelog", 0, 0, 0x2060C0, kChart},
    {"capteur010", 0, 0, 0x20A040, kChart},
    {"capteurshunt", 0, 0, 0xC06000, kTile},
    {"capteurlog", 0, 0, 0x8040A0, kChart},
    {"math", 0, 0, 0x8040A0, kTile},
    {"caramath", 0, 0, 0x8040A0, kTile},
    {"epa", 0, 0, 0xC06000, kChart},
    {"gonogo", 0, 0, 0x20A040, kTick},
    {"borne", 0, 0, 0x606060, kTile},
    {"horver", 0, 0, 0x606060, kArrowRight},
    {"invcouleur", 0, 0, 0x000000, kDisc},
    {"palette", 0, 0, 0xC04080, kDisc},
    {"password", 0, 0, 0x806000, kKey},
    {"secure", 0, 0, 0x806000, kKey},
    {"clavier", 0, 0, 0x404040, kTile},
    {"cle", 0, 0, 0x2060C0, kKey},
    {"clebackup", 0, 0, 0x20A040, kKey},
    {"disque", 0, 0, 0x606080, kDisk},
    {"ram", 0, 0, 0x20A040, kTile},
    {"ftp", 0, 0, 0x2080A0, kPlug},
    {"network_wired", 0, 0, 0x2080A0, kPlug},
    {"network_wireless", 0, 0, 0x2080A0, kWaves},
    {"printerft", 0, 0, 0x404040, kChart},
    {"printertexte", 0, 0, 0x404040, kTile},
    {"csv", 0, 0, 0x20A040, kTile},
    {"png", 0, 0, 0x8040A0, kTile},
    {"printer", 0, 0, 0x404040, kTile},
    {"printft", 0, 0, 0x404040, kChart},
    {"printergros", 64, 64, 0x303030, kTile},
    {"fictext", 0, 0, 0x606060, kTile},
    {"entree", 0, 0, 0x2060C0, kArrowRight},
    {"plein", 0, 0, 0x2060C0, kScreen},
    {"formatexpo", 0, 0, 0x806000, kTile},
    {"formatfixe", 0, 0, 0x806000, kTile},
    {"formatiso", 0, 0, 0x806000, kTile},
    {"can", 0, 0, 0x2080A0, kPlug},
    {"canconnec", 0, 0, 0x20A040, kPlug},
    {"canalimon", 0, 0, 0x20A040, kDisc},
    {"canalimoff", 0, 0, 0x808080, kDisc},
    {"conneclog", 0, 0, 0x2080A0, kPlug},
    {"typeenttot", 0, 0, 0x2060C0, kTile},
    {"typeent1000v_plat", 0, 0, 0xC02020, kTile},
    {"typeentjauge_plat", 0, 0, 0x20A040, kTile},
    {"typeentlentehi_plat", 0, 0, 0x8040A0, kTile},
    {"typeentlente_plat", 0, 0, 0x6060C0, kTile},
    {"typeentrapidehi_plat", 0, 0, 0xC06000, kTile},
    {"typeentrapide_plat", 0, 0, 0xD0A000, kTile},
    {"vorizivuzor", 0, 0, 0x2080A0, kTile},
    {"notice", 0, 0, 0x2060C0, kTile},
    {"boiteaoutil", 0, 0, 0xC06000, kTile},
    {"package_system", 0, 0, 0x806000, kTile},
    {"package_utilities", 0, 0, 0x806000, kTile},
    {"batt_hor", 0, 0, 0x20A040, kBatteryH},
    {"batt_ver", 0, 0, 0x20A040, kBatteryV},
    {"batt_charg_hor", 0, 0, 0xD0A000, kBatteryChargeH},
    {"batt_charg_ver", 0, 0, 0xD0A000, kBatteryChargeV},
    {"fondecran", 1280, 800, 0x1E3C78, kGradient},
    {"fondecran2", 1366, 768, 0x1E3C78, kGradient},
    {"bonneannee", 1280, 800, 0xC8A040, kFlatCentre},
    {"cafe", 1280, 800, 0x6F4E37, kFlatCentre},
    {"logoVKR7395", 400, 120, 0x1E3C78, kLogo},
    {"alarmeon", 32, 32, 0xD02020, kDisc},
    {"alarmeoff", 32, 32, 0x808080, kDisc},
    {"alarme5von", 32, 32, 0xF0B000, kDisc},
    {"alarme5voff", 32, 32, 0x606060, kDisc},
    {"emblem_important", 32, 32, 0xD02020, kWarning},
    {"attrib_cnf", 24, 24, 0x2060C0, kTile},
    {"attribrec", 24, 24, 0xD02020, kChart},
    {"attribrecepa", 24, 24, 0x806000, kChart},
    {"attribtxt", 24, 24, 0x505050, kTile},
    {"attribbmp", 24, 24, 0x20A040, kScreen},
    {"attribpps", 24, 24, 0xF08000, kScreen},
    {"attribdbc", 24, 24, 0x6040A0, kTile},
    {"attrib_inconnu", 24, 24, 0xA0A0A0, kTile},
    {"petitreper1", 24, 24, 0xE0B040, kTile},
    {"button_More", 24, 24, 0x20A040, kPlus},
    {"application-pdf", 0, 0, 0xD02020, kTile},
    {"validon", 32, 32, 0x20A040, kCheckOn},
    {"validoff", 32, 32, 0x808080, kCheckOff},
    {"fondcontrolebargraphe", 320, 70, 0x1E3C78, kGradient},
    {"view_fullscreen_plein", 32, 32, 0x2060C0, kScreen},
    {"view_fullscreen", 32, 32, 0x606060, kScreen},
    {"repergris", 24, 24, 0x808080, kTile},
    {"voies", 24, 24, 0x2060C0, kChart},
    {"copyscript", 24, 24, 0x20A040, kTile},
    {"erase_all", 24, 24, 0xD02020, kCross},
    {"exemple", 24, 24, 0xE0B040, kTile},
    {"efface_grand", 24, 24, 0xD02020, kCross},
};

// Splits the colour into channels and scales each from 0..255 to cairo's 0..1. For 0x3070D0 that
// gives 0x30 = 48, 0x70 = 112 and 0xD0 = 208, so about 0.19, 0.44 and 0.82. The colour stays the
// source until another call replaces it.
void Rgb(cairo_t* cr, uint32_t c, double a = 1.0) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                        (c & 0xFF) / 255.0, a);
}

// Only adds the outline to the current path; the caller must fill or stroke it. The four arcs run
// clockwise from the top right corner, and cairo joins the end of one to the start of the next
// with a straight line, which makes the sides. The radius should not exceed half the shorter side,
// or the corners overlap.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts a separate sub-path, so the first arc is not joined by a line to a point left over from
  // an earlier path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Light rounded tile behind most symbols.
void Tile(cairo_t* cr, int w, int h, uint32_t c) {
  // The outline sits 1 pixel inside the surface because a stroke is centred on its path: 1.5
  // pixels wide, it reaches 0.75 outwards and so stays uncut. The corner radius follows the width,
  // 8 pixels for a 48-pixel icon.
  RoundRect(cr, 1, 1, w - 2, h - 2, w / 6.0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.97, 0.97);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.84, 0.88);
  cairo_set_source(cr, p);
  // Keeps the path after filling, so the stroke below can draw the border on the same outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can be dropped as soon as it has
  // been used as the source.
  cairo_pattern_destroy(p);
  Rgb(cr, c);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Draws one upward arrow and turns it by the angle. With y growing downwards, a positive angle
// turns clockwise, so M_PI / 2 points right and -M_PI / 2 points left.
void Arrow(cairo_t* cr, int w, int h, uint32_t c, double angle) {
  // The tile must come before the move and the rotation, because it is laid out from the top left
  // corner of the surface.
  Tile(cr, w, h, c);
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_rotate(cr, angle);
  // The points are given in 48ths of the width around the centre. At 48 pixels the tip is at y =
  // 24 - 16 = 8 and the tail ends at y = 24 + 15 = 39; at 32 pixels s is 0.67 and the tip is about
  // 10.7 pixels above the centre.
  double s = w / 48.0;
  cairo_move_to(cr, 0, -16 * s);
  cairo_line_to(cr, 14 * s, 2 * s);
  cairo_line_to(cr, 5 * s, 2 * s);
  cairo_line_to(cr, 5 * s, 15 * s);
  cairo_line_to(cr, -5 * s, 15 * s);
  cairo_line_to(cr, -5 * s, 2 * s);
  cairo_line_to(cr, -14 * s, 2 * s);
  cairo_close_path(cr);
  Rgb(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

// 24x24 boxes: opaque background and an opaque 1-pixel frame on the outer ring.
void Box(cairo_t* cr, int w, int h, uint32_t c) {
  cairo_rectangle(cr, 0, 0, w, h);
  Rgb(cr, c);
  cairo_fill(cr);
  // Painting white over all but the outer pixel leaves the frame, with no stroke involved. The
  // whole-pixel edges keep it sharp: a 24x24 box gets a 22x22 white inside.
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// Expects a new context with an empty path and no transform. The switch has no default and names
// each Shape, so a compiler that warns about unhandled enum values will point out a shape added
// without a branch here.
void Draw(cairo_t* cr, const Icon& ic, int w, int h) {
  uint32_t c = ic.colour;
  // One grid unit in pixels, taken from the width alone: 1 for 48 pixels, 0.67 for 32, 0.5 for 24.
  // Shapes that use s for both directions therefore expect a square icon.
  double s = w / 48.0;
  // Round caps lengthen each open stroke by half its width at both ends. The minus bar, drawn from
  // 12 to 36 with a width of 6, really covers 9 to 39 on the grid.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (ic.shape) {
    case kTile:
      Tile(cr, w, h, c);
      // The inner square is centred, from 30% to 70% of each side, and is filled with the icon's
      // own colour over the light tile.
      RoundRect(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.4, w * 0.06);
      Rgb(cr, c);
      cairo_fill(cr);
      break;
    case kArrowUp: Arrow(cr, w, h, c, 0); break;
    case kArrowRight: Arrow(cr, w, h, c, M_PI / 2); break;
    case kArrowDown: Arrow(cr, w, h, c, M_PI); break;
    case kArrowLeft: Arrow(cr, w, h, c, -M_PI / 2); break;
    case kCheckOn:
      Box(cr, w, h, c);
      // These points are plain pixels on a 24x24 box and are not multiplied by s.
      cairo_move_to(cr, 5, 12);
      cairo_line_to(cr, 10, 17);
      cairo_line_to(cr, 19, 6);
      cairo_set_line_width(cr, 3);
      Rgb(cr, c);
      cairo_stroke(cr);
      break;
    case kCheckOff: Box(cr, w, h, c); break;
    case kRadioOn:
    case kRadioOff:
      Box(cr, w, h, c);
      cairo_arc(cr, 12, 12, 8, 0, 2 * M_PI);
      Rgb(cr, c);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      // The ring's stroke has emptied the path, so the dot starts a new one. Its radius of 4.5
      // leaves a white gap inside the ring of radius 8.
      if (ic.shape == kRadioOn) {
        cairo_arc(cr, 12, 12, 4.5, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      break;
    case kWarning:
      // No tile here: whatever lies outside the triangle stays transparent. At 48 pixels the
      // corners are (24, 3), (45, 43) and (3, 43).
      cairo_move_to(cr, w / 2.0, 3 * s);
      cairo_line_to(cr, w - 3 * s, h - 5 * s);
      cairo_line_to(cr, 3 * s, h - 5 * s);
      cairo_close_path(cr);
      Rgb(cr, c);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_set_line_width(cr, 2 * s);
      cairo_stroke(cr);
      // The bar and the dot below it reuse the dark grey set for the border, so the colour must
      // not be changed between the stroke and this fill.
      cairo_rectangle(cr, w / 2.0 - 2.5 * s, 16 * s, 5 * s, 16 * s);
      cairo_rectangle(cr, w / 2.0 - 2.5 * s, 35 * s, 5 * s, 4 * s);
      cairo_fill(cr);
      break;
    case kStop:
      cairo_save(cr);
      cairo_translate(cr, w / 2.0, h / 2.0);
      for (int k = 0; k < 8; k++) {
        // Starting an eighth of a half turn off the axis puts flat sides, not corners, at the top,
        // bottom, left and right. With corners 21 units from the centre, those sides lie about
        // 19.4 units out.
        double a = M_PI / 8 + k * M_PI / 4;
        // The path is empty on the first pass, and cairo then treats the line as a move, so no
        // separate starting point is needed.
        cairo_line_to(cr, 21 * s * cos(a), 21 * s * sin(a));
      }
      cairo_close_path(cr);
      Rgb(cr, c);
      cairo_fill(cr);
      cairo_rectangle(cr, -12 * s, -3.5 * s, 24 * s, 7 * s);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    // These four signs differ only in their path; the tile, the colour, the line width and the
    // final stroke are shared.
    case kCross:
    case kTick:
    case kPlus:
    case kMinus:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      cairo_set_line_width(cr, 6 * s);
      if (ic.shape == kCross) {
        cairo_move_to(cr, 14 * s, 14 * s); cairo_line_to(cr, 34 * s, 34 * s);
        cairo_move_to(cr, 34 * s, 14 * s); cairo_line_to(cr, 14 * s, 34 * s);
      } else if (ic.shape == kTick) {
        cairo_move_to(cr, 12 * s, 25 * s); cairo_line_to(cr, 21 * s, 34 * s);
        cairo_line_to(cr, 37 * s, 14 * s);
      } else {
        cairo_move_to(cr, 12 * s, 24 * s); cairo_line_to(cr, 36 * s, 24 * s);
        // A plus is the minus bar with an upright added to the same path, so one stroke paints
        // both.
        if (ic.shape == kPlus) { cairo_move_to(cr, 24 * s, 12 * s); cairo_line_to(cr, 24 * s, 36 * s); }
      }
      cairo_stroke(cr);
      break;
    case kDisc:
      Tile(cr, w, h, c);
      cairo_arc(cr, w / 2.0, h / 2.0, 13 * s, 0, 2 * M_PI);
      Rgb(cr, c);
      cairo_fill(cr);
      break;
    case kScreen:
      Tile(cr, w, h, c);
      cairo_rectangle(cr, 9 * s, 11 * s, 30 * s, 20 * s);
      Rgb(cr, c);
      cairo_fill(cr);
      // The pane leaves a rim of 3 units on all four sides of the 30x20 body. The icon's colour
      // has to be set again afterwards for the foot.
      cairo_rectangle(cr, 12 * s, 14 * s, 24 * s, 14 * s);
      cairo_set_source_rgb(cr, 0.55, 0.75, 0.95);
      cairo_fill(cr);
      Rgb(cr, c);
      cairo_rectangle(cr, 19 * s, 31 * s, 10 * s, 3 * s);
      cairo_rectangle(cr, 14 * s, 34 * s, 20 * s, 3 * s);
      cairo_fill(cr);
      break;
    case kChart:
      Tile(cr, w, h, c);
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      cairo_set_line_width(cr, 2 * s);
      cairo_move_to(cr, 10 * s, 9 * s); cairo_line_to(cr, 10 * s, 38 * s); cairo_line_to(cr, 39 * s, 38 * s);
      cairo_stroke(cr);
      Rgb(cr, c);
      cairo_set_line_width(cr, 3 * s);
      // The path begins at y = 30 while the curve's first point is at y = 24, so the trace opens
      // with a short upright.
      cairo_move_to(cr, 12 * s, 30 * s);
      // Runs slightly more than one period of the sine. It swings 9 units around y = 24, so it
      // stays between 15 and 33, clear of the horizontal axis at 38.
      for (int x = 12; x <= 38; x++) cairo_line_to(cr, x * s, (24 - 9 * sin((x - 12) / 4.0)) * s);
      cairo_stroke(cr);
      break;
    case kDisk:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      cairo_rectangle(cr, 10 * s, 16 * s, 28 * s, 18 * s);
      cairo_fill(cr);
      cairo_save(cr);
      cairo_translate(cr, 24 * s, 16 * s);
      // The uneven scale turns the unit circle into an ellipse 28 units wide and 10 high, matching
      // the body's width and centred on its top edge.
      cairo_scale(cr, 14 * s, 5 * s);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // Restoring drops the scale but not the path, which is not part of the saved state, so the
      // fill below still paints the ellipse.
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 0.75, 0.75, 0.85);
      cairo_fill(cr);
      break;
    case kKey:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      RoundRect(cr, 10 * s, 17 * s, 22 * s, 14 * s, 3 * s);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
      cairo_rectangle(cr, 32 * s, 19 * s, 7 * s, 10 * s);
      cairo_fill(cr);
      break;
    case kHourglass:
      cairo_set_source_rgb(cr, 0.35, 0.25, 0.15);
      cairo_rectangle(cr, 10 * s, 5 * s, 28 * s, 4 * s);
      cairo_rectangle(cr, 10 * s, 39 * s, 28 * s, 4 * s);
      cairo_fill(cr);
      // One outline makes both bulbs: it narrows from 22 units wide at the top to 4 at the neck
      // (22 to 26) and widens again. Like the warning sign, this icon has no tile behind it.
      cairo_move_to(cr, 13 * s, 9 * s);
      cairo_line_to(cr, 35 * s, 9 * s);
      cairo_line_to(cr, 26 * s, 24 * s);
      cairo_line_to(cr, 35 * s, 39 * s);
      cairo_line_to(cr, 13 * s, 39 * s);
      cairo_line_to(cr, 22 * s, 24 * s);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.85, 0.92, 1.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.35, 0.25, 0.15);
      cairo_set_line_width(cr, 1.5 * s);
      cairo_stroke(cr);
      // The sand ends at y = 38. The glass outline at 39 is 1.5 units thick and reaches up to
      // 38.25, so the sand does not paint over it.
      cairo_move_to(cr, 16 * s, 38 * s);
      cairo_line_to(cr, 32 * s, 38 * s);
      cairo_line_to(cr, 24 * s, 29 * s);
      cairo_close_path(cr);
      Rgb(cr, c);
      cairo_fill(cr);
      break;
    case kBatteryH:
    case kBatteryChargeH:
    case kBatteryV:
    // The braces are required: without them the later case labels would jump over the
    // initialisation of the local variable, which C++ rejects.
    case kBatteryChargeV: {
      bool vertical = ic.shape == kBatteryV || ic.shape == kBatteryChargeV;
      cairo_save(cr);
      if (vertical) {
        // The battery is only described lying down. This move and quarter turn send a point (x, y)
        // to (w - y, x): at 48 pixels (39, 20) lands on (28, 39). The result fits because the icon
        // is square.
        cairo_translate(cr, w, 0);
        cairo_rotate(cr, M_PI / 2);
      }
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_set_line_width(cr, 2 * s);
      cairo_rectangle(cr, 5 * s, 14 * s, 34 * s, 20 * s);
      cairo_stroke(cr);
      cairo_rectangle(cr, 39 * s, 20 * s, 4 * s, 8 * s);
      cairo_fill(cr);
      // On battery the body stays clear: the status line draws the fill level under it.
      if (ic.shape == kBatteryChargeH || ic.shape == kBatteryChargeV) {
        Rgb(cr, c);
        cairo_rectangle(cr, 8 * s, 17 * s, 28 * s, 14 * s);
        cairo_fill(cr);
      }
      if (ic.shape == kBatteryChargeH || ic.shape == kBatteryChargeV) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The bolt spans y = 15 to 33, exactly the inner edges of the outline, whose stroke of 2
        // units is centred on 14 and 34. It therefore stands out above and below the coloured
        // fill, which covers 17 to 31.
        cairo_move_to(cr, 24 * s, 15 * s); cairo_line_to(cr, 17 * s, 25 * s);
        cairo_line_to(cr, 23 * s, 25 * s); cairo_line_to(cr, 20 * s, 33 * s);
        cairo_line_to(cr, 29 * s, 22 * s); cairo_line_to(cr, 23 * s, 22 * s);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      cairo_restore(cr);
      break;
    }
    case kPlay:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      cairo_move_to(cr, 16 * s, 12 * s); cairo_line_to(cr, 36 * s, 24 * s);
      cairo_line_to(cr, 16 * s, 36 * s);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case kPause:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      // The two bars, 15 to 22 and 26 to 33, mirror each other around the middle at 24.
      cairo_rectangle(cr, 15 * s, 12 * s, 7 * s, 24 * s);
      cairo_rectangle(cr, 26 * s, 12 * s, 7 * s, 24 * s);
      cairo_fill(cr);
      break;
    case kRecord:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      cairo_arc(cr, 24 * s, 24 * s, 11 * s, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case kWaves:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      cairo_set_line_width(cr, 3.5 * s);
      for (int k = 1; k <= 3; k++) {
        // Without a new sub-path, cairo would join the end of each arc to the start of the next
        // with a line. The arcs have radii 8, 16 and 24 and cover the quarter turn above the dot
        // at (24, 36).
        cairo_new_sub_path(cr);
        cairo_arc(cr, 24 * s, 36 * s, k * 8 * s, -3 * M_PI / 4, -M_PI / 4);
      }
      cairo_stroke(cr);
      cairo_arc(cr, 24 * s, 36 * s, 3 * s, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case kPlug:
      Tile(cr, w, h, c);
      Rgb(cr, c);
      cairo_rectangle(cr, 14 * s, 12 * s, 20 * s, 16 * s);
      cairo_rectangle(cr, 20 * s, 28 * s, 8 * s, 10 * s);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      // Four contacts 2 units wide, starting at 17, 21, 25 and 29; together they span 17 to 31 and
      // are centred on 24.
      for (int k = 0; k < 4; k++) cairo_rectangle(cr, (17 + 4 * k) * s, 14 * s, 2 * s, 5 * s);
      cairo_fill(cr);
      break;
    case kGradient: {
      // The gradient runs along the diagonal from the top left to the bottom right corner, so it
      // adapts to any picture size. Only the first colour comes from the table; the other two are
      // fixed.
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
      cairo_pattern_add_color_stop_rgb(p, 0, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                       (c & 0xFF) / 255.0);
      cairo_pattern_add_color_stop_rgb(p, 0.6, 0.35, 0.55, 0.80);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.90, 0.95);
      cairo_set_source(cr, p);
      cairo_paint(cr);
      cairo_pattern_destroy(p);
      break;
    }
    case kFlatCentre:
      Rgb(cr, c);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0.96, 0.94, 0.88);
      // The flat area is the middle half in each direction: on 1280x800 it covers x 320 to 960 and
      // y 200 to 600.
      cairo_rectangle(cr, w / 4.0, h / 4.0, w / 2.0, h / 2.0);
      cairo_fill(cr);
      break;
    case kLogo:
      RoundRect(cr, 2, 2, w - 4, h - 4, 16);
      Rgb(cr, c);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 6);
      cairo_move_to(cr, 30, h * 0.7);
      // A sine that dies away to the right. For a height of 120 it swings around y = 60 by at most
      // 30 pixels; at the right end of a logo 400 wide the factor exp(-340 / 260) leaves about 8.
      for (int x = 30; x <= w - 30; x += 2)
        cairo_line_to(cr, x, h / 2.0 - (h * 0.25) * sin((x - 30) / 25.0) * exp(-(x - 30) / 260.0));
      cairo_stroke(cr);
      break;
  }
}

bool EndsWith32(const char* s) {
  size_t n = strlen(s);
  // The length test comes first because n - 2 would wrap around for a shorter string and the
  // comparison would read outside it.
  return n >= 2 && strcmp(s + n - 2, "32") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: gen_icons OUTDIR [OUTDIR...]\n");
    return 2;
  }
  for (const Icon& ic : kIcons) {
    int w = ic.w, h = ic.h;
    // Only the width is tested, and the height is replaced along with it. So "horloge32" becomes
    // 32x32 and "go_up48" 48x48, the latter from the default and not from the digits in its name.
    if (w == 0) w = h = EndsWith32(ic.stem) ? 32 : 48;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    Draw(cr, ic, w, h);
    cairo_destroy(cr);
    // Completes any pending drawing before the pixels are read for the PNG files.
    cairo_surface_flush(s);
    // The picture is drawn once and the same surface is saved to each folder, so the copies are
    // identical. The folders must already exist, as nothing here creates them.
    for (int d = 1; d < argc; d++) {
      std::string path = std::string(argv[d]) + "/" + ic.stem + ".png";
      // The first failed write ends the run with status 1. Files written before it stay in place,
      // so the folders may hold only part of the set.
      if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "gen_icons: cannot write %s\n", path.c_str());
        cairo_surface_destroy(s);
        return 1;
      }
    }
    cairo_surface_destroy(s);
  }
  return 0;
}
