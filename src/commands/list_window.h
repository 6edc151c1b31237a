// The list window of the player's commands: a small floating palette whose
// client shows ten rows of the list table over a background picture, with a
// scroll bar, two footers and 決定 / 中止 or a single end button. A click on a
// row goes to IncHandle (left) or DecHandle (right); in quantity mode a held
// button repeats its step. The list is tied to the castle map: the map's click
// mode follows the list type and the castle of the row under the pointer is
// marked there.
#pragma once
#include <cstdint>

#include "commands/list_rows.h"
#include "platform/geometry.h"
#include "platform/owner_draw.h"
#include "ui/controls.h"
#include "ui/palette.h"

// The four kinds of list, by the records they show.
enum class ListKind { Generals, Corps, Castles, Provinces };

// Layout of a list kind (client coordinates).
struct ListLayout {
  TSize client;
  int rowRight;         // right edge of the row rectangles
  int okX, cancelX, endX, scrollX;
  int footer1X, footer2X;
  const char* background;
  const char* backgroundName;  // as the missing-file box names it
};
const ListLayout& list_layout(ListKind kind);

inline constexpr int LIST_SCROLL_ID = 100, LIST_OK_ID = 102, LIST_CANCEL_ID = 103, LIST_END_ID = 104;
inline constexpr int LIST_BUTTON_Y = 248;
inline constexpr TSize LIST_BUTTON{144, 24};
inline constexpr int LIST_TEXT_BYTES = 160, LIST_LABEL_BYTES = 120;
inline constexpr int LIST_FACE_OK = 287, LIST_FACE_CANCEL = 289, LIST_FACE_END = 291;  // pressed: +1

// The castle-map reactions of SetListType.
enum ListType { LIST_TYPE_GENERALS = 0, LIST_TYPE_CASTLES = 1, LIST_TYPE_CORPS = 2, LIST_TYPE_PICK = 3,
                LIST_TYPE_IGNORE = 4 };

// The visible row framed under the pointer, shared by every list window.
extern int32_t ListHoverRow;

class ListClient : public PaletteClient, public ListView {
 public:
  ListClient(ListKind kind, TWindow* parent = nullptr, const char* title = "", TModule* module = nullptr);
  ~ListClient() override;

  // ListView, for the fillers and drawers.
  void SetListMax(int count) override;
  void Index(const char* header) override;
  void Item(int line, const char* text, uint8_t colour) override;
  void Element1(const char* text) override;
  void Element2(const char* text) override;

  void ShowEndBtn(bool on) { showEndButton_ = on; }
  void SetEndCaption(const char* caption);
  void SetQuantityMode(bool on) { quantityMode_ = on; }
  void SetListPos(int row);
  void SetListType(int type);
  void EnableSiroMark(bool on);
  int FromSenzyutuToList(int castle) { return SiroDataFromSenzyutu(castle); }
  // One tick of the press-and-hold repeat.
  void ClickRepeat();
  bool Inc();
  bool Dec();
  // The visible row whose rectangle holds the point (edges included, lowest first), -1 none.
  int CheckItem(int x, int y) const;
  void CursorPos(int row, bool force);

  // Closes the list as its buttons do: the handle operation, then the palette
  // goes (deleted once the running handler has returned).
  void OkClicked();
  void CancelClicked();
  void EndClicked();

  virtual void GetItemRect(int row, TRect& rect) const;
  virtual void OkClickHandle() {}
  virtual void CancelClickHandle() {}
  virtual void EndClickHandle() {}
  virtual int SiroDataFromSenzyutu(int) { return 0; }
  virtual int32_t IncHandle(int) { return 1; }
  virtual int32_t DecHandle(int) { return 1; }
  virtual void DispItemHandle() {}

  // For the window's owner and for tests.
  ListKind Kind() const { return kind_; }
  const char* Line(int row) const { return items_[row].text; }
  TColor LineColour(int row) const { return items_[row].colour; }
  bool Hot(int row) const { return items_[row].hot; }
  const char* Header() const { return header_; }
  const char* Footer1() const { return element1_; }
  const char* Footer2() const { return element2_; }
  int ListMax() const { return listMax_; }
  int ClickedRow() const { return clickedRow_; }
  int RepeatKind() const { return repeatKind_; }
  bool QuantityMode() const { return quantityMode_; }
  bool EndButtonShown() const { return showEndButton_; }
  int ScrollPos() const;
  MButton* Button(int id) const;

  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void EvLButtonDown(UINT modKeys, const TPoint& point) override;
  void EvRButtonDown(UINT modKeys, const TPoint& point) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvRButtonUp(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvVScroll(UINT scrollCode, UINT thumbPos, HWND hWndCtl) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item);

 protected:
  void PaintText(TDC& dc) override;

 private:
  struct MsListItem {
    char text[LIST_TEXT_BYTES] = {};
    TColor colour{0, 0, 0};
    bool hot = false;
  };
  void ButtonDown(const TPoint& point, bool left);
  void ButtonUp(const TPoint& point, bool left);
  bool Step(bool inc);
  void InvalidateRow(int row);
  // Hands the palette to the deferred close.
  void CloseList();

  ListKind kind_;
  MScrollBar* scrollBar_ = nullptr;
  MButton* okButton_ = nullptr;
  MButton* cancelButton_ = nullptr;
  MButton* endButton_ = nullptr;
  bool showEndButton_ = false;
  bool quantityMode_ = false;
  char endCaption_[10] = "終了";
  TPoint element1At_, element2At_;
  char element1_[LIST_LABEL_BYTES] = {};
  char element2_[LIST_LABEL_BYTES] = {};
  int repeatKind_ = 0;
  bool busy_ = false;
  bool created_ = false;
  int repeatDelay_ = -1;
  char header_[LIST_LABEL_BYTES] = {};
  MsListItem items_[LST_VISIBLE];
  int clickedRow_ = -1;
  int listMax_ = 0;
  bool siroMarkEnabled_ = true;
};

class ListPalette : public PaletteFrame<ListPalette> {
 public:
  // Placed at ListPalPos, or 360, 50 from the parent's corner (then kept).
  ListPalette(TWindow* parent, const char* caption, ListClient* client, bool shrinkToClient = false,
              int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  // The castle map back to click mode 0 without its list mark; then the client goes.
  ~ListPalette() override;
  // The close box is the list's 中止: the palette goes once the message is handled, and
  // with it the client, whose destructor ends the command.
  void EvClose() override;
  ListClient* Client() const { return client_; }

 private:
  ListClient* client_;
};

// The open list palette (the second stage while one is open) and the first
// stage kept while a second stage is open.
extern ListPalette* ListPal;
extern ListPalette* ListPal2;
extern TRect GlobalRect;

// The palette that holds the client, null none.
ListPalette* palette_of(const ListClient* client);

// Deletes the palette once the running handler has returned (nothing if it is
// gone by then).
void close_list_palette_later(ListPalette* palette);
