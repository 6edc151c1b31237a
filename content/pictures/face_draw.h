// Drawing the game's faces and backgrounds: text in the game's own fonts, lacquer and paper
// grounds, gold frames, and button plates in their raised, pressed and disabled states.
#pragma once
#include <optional>
#include <string_view>

#include "image8.h"

namespace content {

// The state a button face shows.
enum class Press { Raised, Pressed, Disabled };

// The looks of the faces: dark lacquer carries paper-white text, paper carries ink.
enum class Ground { Lacquer, Ink, Paper };

// Text in Shift-JIS bytes at (x, y), the top-left of its first cell, in the fixed Gothic face
// of px height (12, 14, 16: the bitmap faces, one byte = px / 2 pixels). Only ink is written.
void draw_text(Image8& img, int x, int y, std::string_view sjis, int px, Index ink, bool bold = false);
// The same with a one-pixel shadow to the lower right.
void draw_text_shadowed(Image8& img, int x, int y, std::string_view sjis, int px, Index ink, Index shadow,
                        bool bold = false);
// Width of the text in pixels.
int text_width(std::string_view sjis, int px);

// A caption in the blank a window leaves from x0 to x1 on a line of 16-pixel text at y:
// centred there in the 16-pixel face when it fits with a pixel to spare on either side, else
// in the 12-pixel face, centred on the line too.
void draw_caption(Image8& img, int x0, int x1, int y, std::string_view sjis, Index ink,
                  std::optional<Index> shadow = std::nullopt);

// The label of a figure in a line of 8-pixel columns: the blanks before the figure run
// from column `from` to the figure's first column `field`.
struct FieldLabel {
  int from, field;
  const char* text;
};
// Where the label stands in a line drawn from x0 at y: in the 16-pixel face one clear
// column before the figure when that leaves a clear column after the figure before it
// too (none is needed at the start of the line); otherwise in the 12-pixel face, 8 pixels
// before the figure, centred on the line's height and never left of the blanks. A full
// field then never runs into its label.
struct LabelPlace {
  int x, y, px;
};
LabelPlace place_field_label(int x0, int y, const FieldLabel& l);

// Characters written top to bottom, centred on column cx, starting at y, one cell per
// double-byte character and half a cell per single byte.
void draw_column(Image8& img, int cx, int y, std::string_view sjis, int px, Index ink, Index shadow);
int column_height(std::string_view sjis, int px);

// Grounds of a whole rectangle.
void fill_lacquer(Image8& img, int x, int y, int w, int h, unsigned seed);
void fill_paper(Image8& img, int x, int y, int w, int h, unsigned seed);
// A frame one pixel wide: light on the top and left, dark on the bottom and right.
void bevel(Image8& img, int x, int y, int w, int h, Index light, Index dark);
// A gold double rule round the rectangle.
void gold_frame(Image8& img, int x, int y, int w, int h);

// A button face of w x h with its label (empty for a blank plate); single-line labels are
// centred across, vertical ones (tall faces) down the middle.
Image8 button_face(int w, int h, std::string_view label, Press press, Ground ground = Ground::Lacquer,
                   bool vertical = false);

}  // namespace content
