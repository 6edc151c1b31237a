// Resources of the program by id: bitmaps, icons and cursors are files of the
// content pack (bitmap resource N is RES/BMPnnnn.BMP under the data root, the
// icon RES/ICOnnnn.BMP, the cursor RES/CURnnnn.BMP); menus, accelerators and
// dialogs are tables of the game's source (menu.h, dialog.h).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/gfx/dib.h"

enum class ResourceKind { Bitmap, Icon, Cursor };

// The game path of a resource: "RES\BMP0293.BMP".
std::string ResourceGamePath(ResourceKind kind, int id);
// The file of a resource in the data root, if the pack has it.
std::optional<std::filesystem::path> FindResource(ResourceKind kind, int id);
// Loads bitmap resource id; throws BmpError (Unreadable when the pack lacks it).
TDib LoadBitmapResource(int id);
