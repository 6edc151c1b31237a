// Every face and background of the start, the dialogs, the main screen's palettes and reports:
// one table of the pictures, each with its file, its size and what it is for.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image8.h"

namespace content {

struct FacePicture {
  std::string file;     // under the data root: "RES/BMP0293.BMP", "GF/DaimBg.bmp"
  int w, h;
  std::string purpose;  // what the game shows it as
  std::function<Image8()> draw;
};

// Every picture of the table, in the order they are written.
const std::vector<FacePicture>& face_pictures();
void write_faces(const std::filesystem::path& out);

// Backgrounds (face_backgrounds.cpp). A palette's panel with a sunk well behind each button.
struct Well {
  int x, y, w, h;
};
Image8 palette_panel(int w, int h, const std::vector<Well>& wells, unsigned seed);
Image8 message_line_background();
Image8 dialog_background(int w, int h, unsigned seed);
Image8 clan_choice_background();
Image8 castle_report_background();
Image8 corps_report_background();
Image8 clan_background();
Image8 province_background();
Image8 year_background();
// A keep of size 0..2 (fort, castle, great castle) on the ground line at cx, and the walls
// running out from it on either side as far as reach.
void castle_keep(Image8& img, int cx, int ground, int size);
void castle_walls(Image8& img, int cx, int ground, int reach);
// Castle picture n: size n / 2 (fort, castle, great castle), on a mountain when n is odd.
Image8 castle_picture(int n);
Image8 game_icon();
// The information reports' faces and row pictures (report_faces.cpp), appended to the table.
void add_report_faces(std::vector<FacePicture>& v);
// The siege screen's ground, 640 x 395 (siege_ground.cpp).
Image8 siege_background();
// The battle's and the list palettes' faces (battle_pictures.cpp).
void add_battle_faces(std::vector<FacePicture>& v);
// The player's windows of the field battle (field_window_pictures.cpp).
void add_field_window_pictures(std::vector<FacePicture>& v);
// The list palettes' grounds and the organisation window's (list_grounds.cpp).
void add_list_grounds(std::vector<FacePicture>& v);
// The endings' doors and scenes (ending_pictures.cpp).
void add_ending_pictures(std::vector<FacePicture>& v);

}  // namespace content
