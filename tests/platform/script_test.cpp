// Scripts run inside the program's own loops: message boxes answered from the
// script, virtual time moved by run and advance, failures naming their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/headless/script.h"
#include "platform/mdi.h"
#include "platform/msgbox.h"
#include "support/test_folders.h"
#include "window_probe.h"

namespace {

// A program whose main window asks a yes/no question when clicked and
// writes down the answer; a 100 ms timer counts while it runs.
class QuestionApp : public TApplication {
 public:
  Log log;
  Probe* main = nullptr;
  int answer = 0;
  void InitMainWindow() override {
    if (main) return;
    main = new Probe(log, "main", {0, 0, 400, 300}, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    main->onLButtonDown = [this] { answer = main->MessageBox("続けますか？", "質問", MB_YESNO); };
    SetMainWindow(main);
  }
  ~QuestionApp() override { delete main; }
};

struct Outcome {
  int code;
  std::vector<std::string> errors;
  std::string cut;  // what the program's end cut short of the script
  std::string on;   // the line it ended on, for a script of random input
};

// The one line a list holds, none for an empty one.
std::vector<std::string> OneOrNone(const char* line) {
  return *line ? std::vector<std::string>{line} : std::vector<std::string>{};
}

Outcome RunScript(TApplication& app, TestDriver& d, const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(lines, commands, error)) << error;
  Outcome o{0, {}, {}, {}};
  const auto reach = QueueScript(d, commands, [&](const std::string& e) {
    o.errors.push_back(e);
    PostQuitMessage(1);
  });
  o.code = app.Run();
  o.cut = ScriptCutShort(commands, *reach);
  o.on = ScriptEndedOn(commands, *reach);
  return o;
}

TEST(Scripts, AnswersGoToTheBoxesInOrder) {
  TestDriver d;
  QuestionApp app;
  const Outcome o = RunScript(app, d, "answer no\nclick 100 100\nexpect main\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.errors.empty());
  EXPECT_EQ(app.answer, IDNO);
}

TEST(Scripts, AnUnexpectedBoxFailsTheLineThatOpenedIt) {
  TestDriver d;
  QuestionApp app;
  const Outcome o = RunScript(app, d, "run\n\nclick 100 100\nexpect main\n");
  EXPECT_EQ(o.code, 1);
  ASSERT_EQ(o.errors.size(), 1u);
  EXPECT_EQ(o.errors[0].rfind("line 3: unexpected message box", 0), 0u) << o.errors[0];
  EXPECT_EQ(app.answer, IDNO);  // the cautious answer
}

// A program that asks its question as it starts, before it first waits for anything.
class AskingAtStartApp : public QuestionApp {
 public:
  void InitMainWindow() override {
    QuestionApp::InitMainWindow();
    answer = MessageBox(0, "続けますか？", "質問", MB_YESNO);
  }
};

// Answers at the head of the script are ready for it; an answer after another line comes
// too late, and the box fails the run.
TEST(Scripts, AnswersAtTheHeadReachABoxOpenedAtTheStart) {
  struct Case {
    const char* script;
    int answer;
    bool fails;
  };
  const Case cases[] = {
      {"answer yes\nrun\nexpect main\n", IDYES, false},
      {"# a comment\n\nanswer yes\nanswer no\nrun\n", IDYES, false},
      {"run\nanswer yes\n", IDNO, true},
  };
  for (const Case& c : cases) {
    TestDriver d;
    AskingAtStartApp app;
    const Outcome o = RunScript(app, d, c.script);
    EXPECT_EQ(app.answer, c.answer) << c.script;
    EXPECT_EQ(!o.errors.empty(), c.fails) << c.script;
  }
}

TEST(Scripts, RunAndAdvanceMoveTheVirtualClock) {
  TestDriver d;
  QuestionApp app;
  uint32_t seenAt = 0;
  app.InitMainWindow();
  app.main->Create();
  app.main->SetTimer(1, 100);
  app.main->onTimer = [&](UINT) { seenAt = d.Now(); };
  const Outcome o = RunScript(app, d, "advance 1000\nrun 250\nquit\nadvance 5000\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(app.main->ticks, 12);
  EXPECT_EQ(seenAt, 1200u);
  EXPECT_EQ(d.Now(), 1250u);  // nothing runs after quit
}

// The program may end before the script does (its main window shut at 1 s of the clock,
// as a player ends the game): the lines it never reached are named, an await it ended
// included, unless the script ended it itself (quit) or said at its head that the game may
// end first (mayend): such a script is told the line the program ended on.
TEST(Scripts, AScriptTheProgramsEndCutsShortNamesTheFirstLineLeft) {
  struct Case {
    const char* script;
    const char* cut;
    const char* on;  // the line a script of random input was told the program ended on
  };
  const Case cases[] = {
      {"run 500\nexpect main\n", "", ""},
      {"run 2000\n", "", ""},
      {"run 2000\nexpect main\nscreenshot late.png\n", "the program ended before line 2: expect main", ""},
      {"# a window that never comes\n\nawait later\n", "the program ended before line 3: await later", ""},
      {"run 2000\nquit\n", "the program ended before line 2: quit", ""},
      {"run 500\nquit\nrun 2000\nexpect main\n", "", ""},
      {"mayend\nrun 2000\nexpect main\n", "", "the game ended on line 2: run 2000"},
      {"# random input\nmayend\nboxes input\nrun 500\nawait later\nexpect main\n", "",
       "the game ended on line 5: await later"},
      {"mayend\nrun 500\nrun 200\n", "", ""},
  };
  for (const Case& c : cases) {
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    app.main->SetTimer(1, 100);
    app.main->onTimer = [&](UINT) {
      if (app.main->ticks == 10) app.main->PostMessage(WM_CLOSE);
    };
    const Outcome o = RunScript(app, d, c.script);
    EXPECT_EQ(o.code, 0) << c.script;
    EXPECT_TRUE(o.errors.empty()) << c.script;
    EXPECT_EQ(o.cut, c.cut) << c.script;
    EXPECT_EQ(o.on, c.on) << c.script;
  }
}

// await with a control: the clock runs on until the control of the window is
// enabled, not merely until the window shows.
TEST(Scripts, AwaitingAControlWaitsUntilItIsEnabled) {
  TestDriver d;
  QuestionApp app;
  app.InitMainWindow();
  app.main->Create();
  Log log;
  Probe* button = new Probe(log, "button", {10, 10, 60, 30}, app.main, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  button->Attr.Id = 7;
  button->Create();
  uint32_t enabledAt = 0;
  app.main->SetTimer(1, 100);
  app.main->onTimer = [&](UINT) {
    if (app.main->ticks == 20) {
      button->EnableWindow(true);
      enabledAt = d.Now();
    }
  };
  const Outcome o = RunScript(app, d, "await main\nexpect main\nawait main 7\nquit\n");
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.errors.empty());
  EXPECT_EQ(enabledAt, 2000u);
  EXPECT_GE(d.Now(), enabledAt);
  EXPECT_LT(d.Now(), enabledAt + 300) << "the script goes on once the control is enabled";
}

// Two windows of the main one: "boxed", with a caption and a close box, at 420, 10
// (200 x 80), and "plain", with neither, at 420, 200.
std::pair<Probe*, Probe*> BoxedAndPlain(QuestionApp& app) {
  Probe* boxed =
      new Probe(app.log, "boxed", {420, 10, 620, 90}, app.main, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  Probe* plain = new Probe(app.log, "plain", {420, 200, 620, 280}, app.main);
  boxed->Create();
  plain->Create();
  return {boxed, plain};
}

// `close` clicks a window's close box, as a player does; a window without one
// fails the line.
TEST(Scripts, CloseClicksTheCloseBoxOfTheWindow) {
  TestDriver d;
  QuestionApp app;
  app.InitMainWindow();
  app.main->Create();
  const auto [boxed, plain] = BoxedAndPlain(app);
  const Outcome o = RunScript(app, d, "close boxed\nrun\nclose plain\nquit\n");
  EXPECT_EQ(o.code, 1);
  ASSERT_EQ(o.errors.size(), 1u);
  EXPECT_EQ(o.errors[0], "line 3: no close box on \"plain\"");
  EXPECT_NE(std::find(app.log.begin(), app.log.end(), "boxed:close"), app.log.end());
  EXPECT_FALSE(boxed->IsWindow());
  EXPECT_EQ(std::find(app.log.begin(), app.log.end(), "plain:close"), app.log.end());
}

// `close` presses the close box where it shows: one beneath another window, or off the
// screen (the window dragged far to the right, its caption's left end kept in view), fails
// the line, and the window stays.
TEST(Scripts, CloseFailsOnACloseBoxAPlayerCannotReach) {
  // "boxed" stands at 420, 10 (200 x 80), its close box at the right end of its caption.
  struct Case {
    const char* name;
    const char* before;  // script lines before the close
    TRect cover;         // a window in front of it (empty: none)
    const char* error;
  };
  const Case cases[] = {
      {"its caption covered up to its close box", "", {400, 0, 600, 60}, ""},
      {"its close box covered", "", {590, 0, 700, 60}, "line 1: the close box of \"boxed\" is beneath \"cover\""},
      {"its close box off the screen", "drag boxed 5000 0\n", {},
       "line 2: the close box of \"boxed\" is off the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    Probe* boxed = BoxedAndPlain(app).first;
    if (!c.cover.IsEmpty()) (new Probe(app.log, "cover", c.cover, app.main))->Create();
    const Outcome o = RunScript(app, d, std::string(c.before) + "close boxed\nrun\nquit\n");
    EXPECT_EQ(boxed->IsWindow(), *c.error != 0);
    EXPECT_EQ(o.errors, OneOrNone(c.error));
    for (const std::string& l : app.log) EXPECT_EQ(l.find(":down"), std::string::npos) << l;
  }
}

// `drag` moves a window by its caption on the kit's input path, pressed where no other
// window covers the caption and never on its close box (the little caption left about a
// close box is enough): a window without a caption, or whose caption is covered, fails
// the line and stays where it is; nothing else moves, nothing is closed.
TEST(Scripts, DragMovesAWindowByTheCaptionBarThatShows) {
  struct Case {
    const char* name;
    const char* window;
    TRect cover;  // a window in front of both (empty: none)
    const char* error;
  };
  // "boxed" stands at 420, 10 (200 x 80), its caption along its top, its close box
  // at the right end of it (`drag` presses the bar left of the box); "plain"
  // has no caption.
  const Case cases[] = {
      {"a captioned window", "boxed", {}, ""},
      {"its caption covered up to its close box, only the box and its margin showing", "boxed", {400, 0, 605, 60},
       "line 1: the caption of \"boxed\" is covered"},
      {"its caption covered on the right", "boxed", {480, 0, 700, 60}, ""},
      {"a window without a caption", "plain", {}, "line 1: \"plain\" has no caption"},
      {"its caption covered whole", "boxed", {400, 0, 700, 60},
       "line 1: the caption of \"boxed\" is covered"},
      {"no such window", "none", {}, "line 1: no window \"none\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    const auto [boxed, plain] = BoxedAndPlain(app);
    Probe* cover = nullptr;
    if (!c.cover.IsEmpty()) {
      cover = new Probe(app.log, "cover", c.cover, app.main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
      cover->Create();
    }
    const Outcome o = RunScript(app, d, std::string("drag ") + c.window + " 30 -5\nrun\nquit\n");
    const bool moves = !*c.error;
    EXPECT_EQ(o.code, moves ? 0 : 1);
    if (moves) {
      EXPECT_TRUE(o.errors.empty()) << o.errors[0];
    } else {
      ASSERT_EQ(o.errors.size(), 1u);
      EXPECT_EQ(o.errors[0], c.error);
    }
    ASSERT_TRUE(boxed->IsWindow()) << "the close box was pressed";
    EXPECT_EQ(boxed->GetWindowRect().TopLeft(), moves ? TPoint(450, 5) : TPoint(420, 10));
    EXPECT_EQ(plain->GetWindowRect().TopLeft(), TPoint(420, 200));
    if (cover) {
      EXPECT_EQ(cover->GetWindowRect(), c.cover) << "the window in front moved";
    }
    EXPECT_TRUE(std::none_of(app.log.begin(), app.log.end(),
                             [](const std::string& l) { return l.find(":down") != std::string::npos; }))
        << "the press reached a window's body";
  }
}

// The points a player cannot reach: a popup "panel" at 600, 100 (200 x 100) with button 7
// at its corner (100 x 40) and button 8 beside it (60 x 40 at 120, 0), a captioned "edge"
// at 800, 600 (140 x 100) with button 9 at 70, 60 of its client, "corner" in the screen's
// bottom right corner, and in front of them "cover" over the left of button 7 and "lid"
// over all of button 8.
struct ReachApp : QuestionApp {
  void InitMainWindow() override {
    QuestionApp::InitMainWindow();
    auto popup = [this](const char* name, TRect r) { return new Probe(log, name, r, main); };
    auto control = [this](const char* name, int id, TRect r, TWindow* parent) {
      auto* c = new Probe(log, name, r, parent, WS_CHILD | WS_VISIBLE);
      c->Attr.Id = id;
    };
    Probe* panel = popup("panel", {600, 100, 800, 200});
    control("seven", 7, {0, 0, 100, 40}, panel);
    control("eight", 8, {120, 0, 180, 40}, panel);
    auto* edge = new Probe(log, "edge", {800, 600, 940, 700}, main, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    control("nine", 9, {70, 60, 110, 70}, edge);
    for (Probe* p : {panel, edge, popup("corner", {1000, 740, 1024, 768}), popup("cover", {600, 100, 660, 140}),
                     popup("lid", {715, 95, 790, 150})})
      p->Create();
  }
};

// Every tool acts where a player's pointer can: on the screen, in the window on top there.
// A click goes to the point on the screen it names, whatever window is on top; a click in a
// window at a point of it that shows; a press on a control at a point of it that shows (the
// middle of its largest part in view); each fails its line, with what is in the way, where
// no player could act, and nothing is clicked then. "edge" dragged far past the screen's
// bottom right corner keeps no more than its caption on the screen.
TEST(Scripts, TheToolsActOnlyWhereAPlayerCanReach) {
  struct Case {
    const char* line;
    const char* down;   // the window that takes the click and where, in its client
    const char* error;  // the failure of the line, empty when it plays
  };
  const Case cases[] = {
      {"click 650 120", "cover:down 50,20", ""},
      {"click 1023 767", "corner:down 23,27", ""},  // the screen's last point
      {"click 1024 10", "", "line 1: the point 1024, 10 is off the screen (1024 x 768)"},
      {"click -1 10", "", "line 1: the point -1, 10 is off the screen (1024 x 768)"},
      {"rclick 10 768", "", "line 1: the point 10, 768 is off the screen (1024 x 768)"},
      {"clickin panel 150 60", "panel:down 150,60", ""},
      {"clickin panel 70 10", "seven:down 70,10", ""},  // a control of the window, in view
      {"clickin panel 10 10", "", "line 1: the point 10, 10 of \"panel\" is beneath \"cover\""},
      {"clickin seven 10 10", "", "line 1: the point 10, 10 of \"seven\" is beneath \"cover\""},
      {"clickin edge 30 20", "edge:down 30,20", ""},
      {"clickin edge 30 -50", "", "line 1: the point 30, -50 of \"edge\" is outside the window"},
      {"drag edge 5000 5000\nclickin edge 30 20", "", "line 2: the point 30, 20 of \"edge\" is off the screen"},
      {"press panel 7", "seven:down 80,20", ""},  // the part beside the cover
      {"press panel 8", "", "line 1: control 8 of \"panel\" is beneath \"lid\""},
      {"press edge 9", "nine:down 20,5", ""},
      {"drag edge 5000 5000\npress edge 9", "", "line 2: control 9 of \"edge\" is off the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestDriver d;
    ReachApp app;
    const Outcome o = RunScript(app, d, std::string(c.line) + "\nrun\nquit\n");
    std::vector<std::string> downs;
    for (const std::string& l : app.log)
      if (l.find(":down") != std::string::npos) downs.push_back(l);
    EXPECT_EQ(downs, OneOrNone(c.down));  // the one click taken, if any
    EXPECT_EQ(o.code, *c.error ? 1 : 0);
    EXPECT_EQ(o.errors, OneOrNone(c.error));
  }
}

// A frame (640 x 480 at 0, 0) whose MDI client holds the captioned sheet "sheet" at 50, 40
// of the client (200 x 150) and, in front of it where a row puts it, the sheet "other";
// "plain", a child without a caption; and a popup "cover" over the frame where a row puts it.
class SheetsApp : public TApplication {
 public:
  Log log;
  TPoint sheetAt{50, 40};
  TRect other, cover;  // in the client and on the screen; empty: none
  TMDIClient* client = nullptr;
  TMDIChild* sheet = nullptr;
  TMDIChild* otherSheet = nullptr;
  void InitMainWindow() override {
    client = new TMDIClient;
    auto* frame = new TMDIFrame("main", 0, *client);
    frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
    SetMainWindow(frame);
    auto place = [](TWindow* w, TRect r) {
      w->Attr.X = r.left, w->Attr.Y = r.top, w->Attr.W = r.Width(), w->Attr.H = r.Height();
    };
    sheet = new TMDIChild(*client, "sheet");
    place(sheet, {sheetAt, TSize(200, 150)});
    if (!other.IsEmpty()) place(otherSheet = new TMDIChild(*client, "other"), other);
    new Probe(log, "plain", {300, 250, 400, 300}, client, WS_CHILD | WS_VISIBLE);
  }
  void InitInstance() override {
    TApplication::InitInstance();
    if (!cover.IsEmpty()) (new Probe(log, "cover", cover, GetMainWindow()))->Create();
  }
  ~SheetsApp() override { delete GetMainWindow(); }
};

// `drag` takes a child window (a sheet of an MDI client) by its caption as it does a
// top-level one: pressed on a point of the caption inside its parent's client that no other
// window covers, another sheet in front included, never on its close box; the kit moves it,
// and the window list shows it at its new place. A child whose caption is covered whole, or
// that has none, fails the line and stays. The pointer stops one pixel past the screen.
TEST(Scripts, DragTakesAChildWindowByItsCaptionInsideItsParent) {
  constexpr int kAny = -99;
  struct Case {
    const char* name;
    const char* line;
    TPoint sheetAt;   // where the sheet stands in the client before
    TRect other, cover;
    TPoint after;     // where it stands after (kAny: not looked at)
    int pointerX;     // where the pointer ends (kAny: not looked at)
    const char* error;
  };
  const Case cases[] = {
      {"in view", "drag sheet 30 20", {50, 40}, {}, {}, {80, 60}, kAny, ""},
      {"its caption covered on the left by a sheet in front", "drag sheet 30 20", {50, 40}, {20, 20, 150, 200}, {},
       {80, 60}, kAny, ""},
      {"put partly above its parent's client: moved into it, and dragged from there", "drag sheet 30 20", {50, -12}, {},
       {}, {80, 20}, kAny, ""},
      {"dragged far to the right", "drag sheet 5000 0", {50, 40}, {}, {}, {kAny, kAny}, 1024, ""},
      {"its caption covered whole by a sheet in front", "drag sheet 30 20", {50, 40}, {30, 20, 300, 80}, {},
       {50, 40}, kAny, "line 1: the caption of \"sheet\" is covered"},
      {"its caption beneath a popup", "drag sheet 30 20", {50, 40}, {}, {0, 0, 400, 120}, {50, 40}, kAny,
       "line 1: the caption of \"sheet\" is covered"},
      {"a child without a caption", "drag plain 30 20", {50, 40}, {}, {}, {50, 40}, kAny,
       "line 1: \"plain\" has no caption"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    SheetsApp app;
    app.sheetAt = c.sheetAt;
    app.other = c.other;
    app.cover = c.cover;
    const TestFolder dir;
    const std::string list = (dir.path() / "windows.txt").string();
    const Outcome o = RunScript(app, d, std::string(c.line) + "\nrun\nwindows " + list + "\nquit\n");
    EXPECT_EQ(o.errors, OneOrNone(c.error));
    ASSERT_TRUE(app.sheet->IsWindow()) << "the close box was pressed";
    const TRect r = app.sheet->GetWindowRect();
    if (c.after.x != kAny) {
      EXPECT_EQ(r.TopLeft(), app.client->MapToScreen(c.after));
    }
    if (c.pointerX != kAny) {
      EXPECT_EQ(GetCursorPos().x, c.pointerX);
    }
    if (app.otherSheet) {
      EXPECT_EQ(app.otherSheet->GetWindowRect().TopLeft(), app.client->MapToScreen(c.other.TopLeft()));
    }
    if (!*c.error) {
      // The list gives the sheet's place on the screen, inside the frame's client.
      std::ostringstream row;
      row << "2 " << app.sheet->GetClassName() << " 0 \"sheet\" " << r.left << ' ' << r.top << " 200 150 1 1";
      std::ifstream in(list);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_NE(text.find(row.str()), std::string::npos) << text;
    }
    for (const std::string& l : app.log) EXPECT_EQ(l.find(":down"), std::string::npos) << l;
  }
}

// A drag moves the pointer as far as the real window's does, one pixel past an edge of the
// screen (-1, or its width or height), however far the script asks: "boxed" (at 420, 10,
// 200 wide) ends with the pointer there, moved that way and still at the screen, not as
// far as the script said. A drag that a press further along the caption lets go all the
// way is pressed there, as a player takes a window he drags far to the left by the right
// of its caption.
TEST(Scripts, ADragFarPastTheEdgeStopsThePointerOnePixelPastIt) {
  constexpr int kAny = -99;
  const TPoint at{420, 10};
  struct Case {
    const char* line;
    TPoint end;  // where the pointer ends (kAny: not looked at; the window keeps that place)
    int left;    // where the window's left edge ends, kAny: not looked at
  };
  const Case cases[] = {
      {"drag boxed 5000 0", {1024, kAny}, kAny},
      {"drag boxed -5000 -5000", {-1, -1}, kAny},
      {"drag boxed 0 5000", {kAny, 768}, kAny},
      {"drag boxed -500 0", {-1, kAny}, at.x - 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    Probe* boxed = BoxedAndPlain(app).first;
    const Outcome o = RunScript(app, d, std::string(c.line) + "\nrun\nquit\n");
    EXPECT_TRUE(o.errors.empty()) << o.errors[0];
    const TRect r = boxed->GetWindowRect();
    const TPoint end = GetCursorPos();
    if (c.left != kAny) {
      EXPECT_EQ(r.left, c.left) << "not moved the whole way";
    }
    if (c.end.x == kAny) {
      EXPECT_EQ(r.left, at.x);
    } else {
      EXPECT_EQ(end.x, c.end.x);
      EXPECT_EQ(r.left > at.x, c.end.x > at.x) << "moved the other way";
    }
    if (c.end.y == kAny) {
      EXPECT_EQ(r.top, at.y);
    } else {
      EXPECT_EQ(end.y, c.end.y);
      EXPECT_EQ(r.top > at.y, c.end.y > at.y) << "moved the other way";
    }
    EXPECT_FALSE((r & TRect(-1, -1, 1025, 769)).IsEmpty()) << "the window went on past the pointer";
  }
}

// `dragany` drags the N-th window whose caption shows (bottom to top, modulo their
// count), cut so that the window stays whole on the 1024 x 768 screen: a window whose
// caption is covered is not counted.
TEST(Scripts, DragAnyDragsAmongTheCaptionsThatShowAndKeepsTheWindowOnTheScreen) {
  struct Case {
    const char* script;
    TPoint main, low, high;  // where the windows stand after it
  };
  // From the bottom: the main window at 0, 0 (400 x 300), "under" wholly beneath "high",
  // "low" at 100, 100 and "high" at 600, 300 (200 x 80 each).
  const Case cases[] = {
      {"dragany 1 10 20", {0, 0}, {110, 120}, {600, 300}},
      {"dragany 2 10 20", {0, 0}, {100, 100}, {610, 320}},
      {"dragany 5 10 20", {0, 0}, {100, 100}, {610, 320}},
      {"dragany 2 5000 5000", {0, 0}, {100, 100}, {824, 688}},
      {"dragany 1 -5000 -50", {0, 0}, {0, 50}, {600, 300}},
      {"dragany 0 -10 30", {0, 30}, {100, 100}, {600, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    Probe* under = new Probe(app.log, "under", {600, 300, 800, 380}, app.main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    Probe* low = new Probe(app.log, "low", {100, 100, 300, 180}, app.main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    Probe* high = new Probe(app.log, "high", {600, 300, 800, 380}, app.main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    for (Probe* p : {under, low, high}) p->Create();
    const Outcome o = RunScript(app, d, std::string(c.script) + "\nrun\nquit\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(app.main->GetWindowRect().TopLeft(), c.main);
    EXPECT_EQ(under->GetWindowRect().TopLeft(), TPoint(600, 300));
    EXPECT_EQ(low->GetWindowRect().TopLeft(), c.low);
    EXPECT_EQ(high->GetWindowRect().TopLeft(), c.high);
  }
}

// With `boxes input` a box nobody announced waits for the input that follows,
// as a player's box does; `boxes strict` puts back the rule that it fails the run.
TEST(Scripts, BoxesCanBeLeftToTheInputThatFollows) {
  struct Case {
    const char* script;
    int code;
    int answer;
    const char* error;
  };
  const Case cases[] = {
      {"boxes input\nclick 100 100\nkey N\nexpect main\n", 0, IDNO, ""},
      {"boxes input\nclick 100 100\nkey Return\nexpect main\n", 0, IDYES, ""},  // the default button
      {"boxes input\nrun\nboxes strict\nclick 100 100\n", 1, IDNO, "line 4: unexpected message box"},
  };
  for (const Case& c : cases) {
    TestDriver d;
    QuestionApp app;
    const Outcome o = RunScript(app, d, c.script);
    EXPECT_EQ(o.code, c.code) << c.script;
    EXPECT_EQ(app.answer, c.answer) << c.script;
    if (*c.error) {
      ASSERT_EQ(o.errors.size(), 1u) << c.script;
      EXPECT_EQ(o.errors[0].rfind(c.error, 0), 0u) << o.errors[0];
    } else {
      EXPECT_TRUE(o.errors.empty()) << c.script;
    }
  }
}

// A frame whose menu command 55532 can be chosen only when no work window is
// up; the work window asks a question when its body is clicked and goes away
// by its button 9 alone (Escape does nothing to it); with `needsChoice`, only
// once its button 8 (a choice) was pressed before.
constexpr UINT kSaveCommand = 55532;
const MenuEntry kSaveMenu[] = {
    {MENU_POPUP, 0, "ﾌｧｲﾙ(&F)"}, {MENU_ITEM, kSaveCommand, "保存(&S)"}, {MENU_END}};

class SaveClient : public TMDIClient {
 public:
  std::function<bool()> allowed;
  void EvCommandEnable(TCommandEnabler& ce) override {
    if (ce.GetId() == kSaveCommand) ce.Enable(allowed());
    else TMDIClient::EvCommandEnable(ce);
  }
};

class WorkApp : public TApplication {
 public:
  Log log;
  SaveClient* client = nullptr;
  Probe* work = nullptr;
  bool needsChoice = false, chosen = false;
  uint32_t workStyle = WS_POPUP | WS_VISIBLE;
  void InitMainWindow() override {
    RegisterMenuResource(300, kSaveMenu);
    client = new SaveClient;
    client->allowed = [this] { return !work->IsWindowVisible(); };
    auto* frame = new TMDIFrame("main", 300, *client);
    frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
    SetMainWindow(frame);
    work = new Probe(log, "work", {100, 100, 300, 250}, frame, workStyle);
    work->onLButtonDown = [this] {
      log.push_back("answer " + std::to_string(work->MessageBox("やめますか？", "質問", MB_YESNO)));
    };
    auto* button = new Probe(log, "button", {10, 10, 40, 20}, work, WS_CHILD | WS_VISIBLE);
    button->Attr.Id = 9;
    button->onLButtonDown = [this] {
      if (needsChoice && !chosen) return;
      log.push_back("shut");
      work->ShowWindow(SW_HIDE);
    };
    auto* choice = new Probe(log, "choice", {60, 10, 90, 20}, work, WS_CHILD | WS_VISIBLE);
    choice->Attr.Id = 8;
    choice->onLButtonDown = [this] { chosen = true; };
  }
  void InitInstance() override {
    TApplication::InitInstance();
    work->Create();
  }
  ~WorkApp() override { delete GetMainWindow(); }
};

// unwind answers the open question cautiously, shuts the work window by the
// control its closer line names (or a click at its point), taking the closers
// in turn when the window wants a choice before its button, and goes on once
// the command can be chosen; with nothing that shuts the window it fails,
// naming the command.
TEST(Scripts, UnwindShutsWhatStandsOpenUntilTheCommandCanBeChosen) {
  struct Case {
    const char* script;
    bool needsChoice;
    int code;
    std::vector<std::string> log;
    const char* error;
  };
  const Case cases[] = {
      {"boxes input\ncloser work 9\nrun\nclick 200 200\nunwind 55532\n", false, 0, {"answer 7", "shut"}, ""},
      {"boxes input\nlcloser work 25 15\nrun\nclick 200 200\nunwind 55532\n", false, 0, {"answer 7", "shut"}, ""},
      {"closer work 9\ncloser work 8\nunwind 55532\n", true, 0, {"shut"}, ""},
      {"closer work 9\nlcloser work 75 15\nunwind 55532\n", true, 0, {"shut"}, ""},
      {"closer work 9\nunwind 55532\n", true, 1, {}, "line 2: the menu command 55532 never became available"},
      {"boxes input\nrun\nclick 200 200\nunwind 55532\n", false, 1, {"answer 7"},
       "line 4: the menu command 55532 never became available"},
  };
  for (const Case& c : cases) {
    TestDriver d;
    WorkApp app;
    app.needsChoice = c.needsChoice;
    const Outcome o = RunScript(app, d, c.script);
    EXPECT_EQ(o.code, c.code) << c.script;
    std::vector<std::string> seen;
    for (const std::string& l : app.log)
      if (l.rfind("answer", 0) == 0 || l == "shut") seen.push_back(l);
    EXPECT_EQ(seen, c.log) << c.script;
    if (*c.error) {
      ASSERT_EQ(o.errors.size(), 1u) << c.script;
      EXPECT_EQ(o.errors[0].rfind(c.error, 0), 0u) << o.errors[0];
    } else {
      EXPECT_TRUE(o.errors.empty()) << (o.errors.empty() ? "" : o.errors[0]);
      EXPECT_TRUE(d.CanChoose(kSaveCommand));
    }
  }
}

// A close-box closer shuts a window by its close box as a player would: a window
// that has none is left standing.
TEST(Scripts, TheCloseBoxCloserShutsOnlyAWindowWithACloseBox) {
  struct Case {
    uint32_t style;
    int code;
  };
  const Case cases[] = {
      {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0},
      {WS_POPUP | WS_VISIBLE | WS_CAPTION, 1},
      {WS_POPUP | WS_VISIBLE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    TestDriver d;
    WorkApp app;
    app.workStyle = c.style;
    const Outcome o = RunScript(app, d, "closer work 0\nunwind 55532\n");
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(d.CanChoose(kSaveCommand), c.code == 0);
  }
}

// The work window, captioned with a close box, with a palette over a part of it; with
// `emptyAbove`, another window of its name above it that shows nothing (of no size, its
// button 9 outside it).
class CoveredWorkApp : public WorkApp {
 public:
  TRect palette;
  uint32_t paletteStyle = WS_POPUP | WS_VISIBLE;
  bool emptyAbove = false;
  CoveredWorkApp() { workStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU; }
  void InitInstance() override {
    WorkApp::InitInstance();
    if (emptyAbove) {
      auto* empty = new Probe(log, "work", {300, 300, 300, 300}, GetMainWindow());
      auto* button = new Probe(log, "hidden button", {10, 10, 40, 20}, empty, WS_CHILD | WS_VISIBLE);
      button->Attr.Id = 9;
      empty->Create();
    }
    if (!palette.IsEmpty()) (new Probe(log, "palette", palette, GetMainWindow(), paletteStyle))->Create();
  }
};

// A closer's window whose control or close box another window covers is brought forward
// by a click on its caption, as a player brings it, and then shut by it; one whose caption
// is covered too has the window in front dragged aside by its caption first; one covered
// whole by a window without a caption stays, and the unwind gives up. A window of the name
// that shows nothing is passed over for the one a player sees. Nothing is clicked beneath
// the closer's point.
TEST(Scripts, UnwindBringsForwardACloserWindowThatOthersCover) {
  // "work" stands at 100, 100 (200 x 150), its caption along its top, its button 9 at
  // 10, 10 of its client.
  constexpr uint32_t kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  struct Case {
    const char* name;
    const char* closer;
    TRect palette;
    bool emptyAbove;
    int code;
    uint32_t paletteStyle = WS_POPUP | WS_VISIBLE;
  };
  const Case cases[] = {
      {"its close box covered", "closer work 0\n", {250, 90, 320, 130}, false, 0},
      {"its button covered", "closer work 9\n", {105, 126, 160, 160}, false, 0},
      {"all of it covered", "closer work 0\n", {90, 90, 320, 260}, false, 1},
      {"its caption and close box covered by a palette", "closer work 0\n", {90, 90, 320, 130}, false, 0,
       kCaptioned},
      {"all of it covered by a palette", "closer work 9\n", {90, 90, 320, 260}, false, 0, kCaptioned},
      {"a window of its name above it that shows nothing", "closer work 9\n", {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    CoveredWorkApp app;
    app.palette = c.palette;
    app.paletteStyle = c.paletteStyle;
    app.emptyAbove = c.emptyAbove;
    const Outcome o = RunScript(app, d, std::string(c.closer) + "unwind 55532\n");
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(d.CanChoose(kSaveCommand), c.code == 0);
    for (const std::string& l : app.log)
      EXPECT_TRUE(l.rfind("palette:down", 0) != 0 && l.rfind("work:down", 0) != 0 && l.rfind("hidden button:down", 0) != 0)
          << "clicked beside the closer: " << l;
  }
}

// A closer's window dragged past the screen's corner, its control or close box off the
// screen with it, is dragged back whole onto the screen by its caption, then shut by that
// control; one whose caption a window without one covers (clicked above it) stays where it
// is, and the unwind gives up.
TEST(Scripts, UnwindDragsBackAWindowWhoseCloserLiesOffTheScreen) {
  // "work" (200 x 150) at 100, 100: dragged far down and right, it keeps only the left end of
  // its caption on the screen, at its bottom right corner.
  struct Case {
    const char* name;
    const char* script;
    TRect palette;
    int code;
  };
  const char* off = "drag work 5000 5000\n";
  const Case cases[] = {
      {"its button off the screen", "closer work 9\n", {}, 0},
      {"its close box off the screen", "closer work 0\n", {}, 0},
      {"its caption covered", "click 965 710\ncloser work 9\n", {960, 700, 1024, 768}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    CoveredWorkApp app;
    app.palette = c.palette;
    const Outcome o = RunScript(app, d, std::string(off) + c.script + "unwind 55532\n");
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(d.CanChoose(kSaveCommand), c.code == 0);
    const TRect r = app.work->GetWindowRect();
    if (c.code == 0) {
      EXPECT_TRUE(o.errors.empty()) << o.errors[0];
      EXPECT_TRUE((r & TRect(0, 0, 1024, 768)) == r) << "not whole on the screen";
    } else {
      ASSERT_EQ(o.errors.size(), 1u);
      EXPECT_EQ(o.errors[0].rfind("line 4: the menu command 55532 never became available", 0), 0u) << o.errors[0];
      EXPECT_GT(r.bottom, 768) << "moved";
    }
    for (const std::string& l : app.log)
      EXPECT_TRUE(l.rfind("work:down", 0) != 0) << "clicked beside the closer: " << l;
  }
}

// The help of a program: a window that joins every modal loop, shut by its close
// box or by Escape.
class JoinedHelp : public Probe {
 public:
  using Probe::Probe;
  bool JoinsModalLoops() const override { return true; }
  void EvKeyDown(UINT key, UINT, UINT) override {
    if (key == VK_ESCAPE) Destroy();
  }
};

// A window over the middle of the screen, where a message box stands, that stays in front
// of the boxes: the help, with its caption and close box, or "lid", with neither.
enum class OverBoxes { None, Help, Lid };
void PutOverTheBoxes(OverBoxes over, Log& log, TWindow* owner) {
  if (over == OverBoxes::None) return;
  const TRect r{300, 250, 724, 520};
  TWindow* w = over == OverBoxes::Help
                   ? new JoinedHelp(log, "help", r, owner, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU)
                   : new Probe(log, "lid", r, owner);
  w->Attr.ExStyle |= WS_EX_TOPMOST;
  w->Create();
}

// The presses, closes and answers a log holds, each without what follows its name.
std::vector<std::string> Acts(const Log& log) {
  std::vector<std::string> seen;
  for (const std::string& l : log)
    if (l.find(":down") != std::string::npos || l.find(":close") != std::string::npos || l.rfind("answer", 0) == 0 ||
        l == "shut")
      seen.push_back(l.rfind("answer", 0) == 0 ? l : l.substr(0, l.find(' ')));
  return seen;
}

// `answer` presses the box's button where it shows, as a player answers it: the help over
// the box is shut first by its close box; a box that a window no click moves covers is
// answered by no one, and the line fails (the box then taking its cautious answer).
TEST(Scripts, AnAnswerPressesTheBoxsButtonWhereItShows) {
  struct Case {
    const char* name;
    const char* answer;
    OverBoxes over;
    int answered;
    std::vector<std::string> acts;
    const char* error;
  };
  const Case cases[] = {
      {"in view", "yes", OverBoxes::None, IDYES, {"main:down"}, ""},
      {"under the help", "yes", OverBoxes::Help, IDYES, {"main:down", "help:close"}, ""},
      {"under a window no click moves", "yes", OverBoxes::Lid, IDNO, {"main:down"},
       reinterpret_cast<const char*>(u8"line 2: button 6 of the message box \"質問\" is beneath \"lid\"")},
      {"no such button", "ok", OverBoxes::None, IDNO, {"main:down"}, "line 2: the message box has no button 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    PutOverTheBoxes(c.over, app.log, app.main);
    const Outcome o = RunScript(app, d, std::string("answer ") + c.answer + "\nclick 100 100\nexpect main\n");
    EXPECT_EQ(app.answer, c.answered);
    EXPECT_EQ(Acts(app.log), c.acts);
    EXPECT_EQ(o.errors, OneOrNone(c.error));
  }
}

// The unwind answers a box cautiously by pressing its button where it shows: the help over
// it shut first by its close box; a box that a window no click moves covers (a yes/no box,
// which Escape does not answer) stays, and the unwind gives up.
TEST(Scripts, UnwindPressesTheBoxsCautiousAnswerWhereItShows) {
  struct Case {
    const char* name;
    OverBoxes over;
    int code;
    std::vector<std::string> acts;
  };
  const Case cases[] = {
      {"in view", OverBoxes::None, 0, {"work:down", "answer 7", "button:down", "shut"}},
      {"under the help", OverBoxes::Help, 0, {"work:down", "help:close", "answer 7", "button:down", "shut"}},
      {"under a window no click moves", OverBoxes::Lid, 1, {"work:down", "answer 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    struct : WorkApp {
      OverBoxes over;
      void InitInstance() override {
        WorkApp::InitInstance();
        PutOverTheBoxes(over, log, GetMainWindow());
      }
    } app;
    app.over = c.over;
    const Outcome o = RunScript(app, d, "boxes input\ncloser work 9\nrun\nclick 200 200\nunwind 55532\n");
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(Acts(app.log), c.acts);
    if (c.code == 0) {
      EXPECT_TRUE(o.errors.empty()) << o.errors[0];
    } else {
      ASSERT_EQ(o.errors.size(), 1u);
      EXPECT_EQ(o.errors[0].rfind("line 5: the menu command 55532 never became available", 0), 0u) << o.errors[0];
    }
  }
}

// The work window with the help opened over its button 9 after a palette, which
// a click at 10, 5 of it (its caption, when it has one) then brings above the help.
class CoveredHelpApp : public WorkApp {
 public:
  TRect palette;
  uint32_t paletteStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  TWindow* help = nullptr;
  void InitInstance() override {
    WorkApp::InitInstance();
    (new Probe(log, "palette", palette, GetMainWindow(), paletteStyle))->Create();
    help = new JoinedHelp(log, "help", {90, 60, 400, 300}, GetMainWindow(),
                          WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    help->Create();
  }
};

// The help over the work window's button, its close box covered by a palette that
// the player clicked: the unwind brings the help forward by a click on a part of it
// that shows, its caption or else its body, as a player does, then shuts it by its
// close box (or, with no closer for it, by Escape, which then reaches it) and the
// work window by its button; a help with a closer whose caption is covered too has the
// palette dragged aside by its caption first. A palette over all of the help is first dragged aside by
// its caption; one without a caption leaves the help where it is, and the unwind gives up.
TEST(Scripts, UnwindBringsForwardAHelpThatAWindowClickedAboveItCovers) {
  struct Case {
    const char* name;
    TRect palette;
    const char* closers;
    int code;
    bool body;  // the help brought forward by a click on its body
    uint32_t paletteStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  };
  const Case cases[] = {
      {"over its close box", {360, 40, 460, 140}, "closer work 9\ncloser help 0\n", 0, false},
      {"over its close box, the help without a closer", {360, 40, 460, 140}, "closer work 9\n", 0, false},
      {"over its whole caption", {80, 50, 420, 100}, "closer work 9\ncloser help 0\n", 0, false},
      {"over its whole caption, the help without a closer", {80, 50, 420, 100}, "closer work 9\n", 0, true},
      {"over all of it", {80, 50, 420, 320}, "closer work 9\ncloser help 0\n", 0, false},
      {"over all of it, without a caption", {80, 50, 420, 320}, "closer work 9\ncloser help 0\n", 1, false,
       WS_POPUP | WS_VISIBLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    CoveredHelpApp app;
    app.palette = c.palette;
    app.paletteStyle = c.paletteStyle;
    const std::string click = "click " + std::to_string(c.palette.left + 10) + " " + std::to_string(c.palette.top + 5);
    const Outcome o = RunScript(app, d, c.closers + click + "\nunwind 55532\n");
    EXPECT_EQ(o.code, c.code);
    const auto clicked = [](const std::string& l) { return l.rfind("help:down", 0) == 0; };
    EXPECT_EQ(std::any_of(app.log.begin(), app.log.end(), clicked), c.body);
    if (c.code == 0) {
      EXPECT_TRUE(o.errors.empty()) << o.errors[0];
      EXPECT_FALSE(app.help->IsWindow()) << "the help still stands";
      EXPECT_TRUE(d.CanChoose(kSaveCommand));
    } else {
      ASSERT_EQ(o.errors.size(), 1u);
      EXPECT_EQ(o.errors[0].rfind("line 4: the menu command 55532 never became available", 0), 0u) << o.errors[0];
      EXPECT_TRUE(app.help->IsWindow());
    }
  }
}

// The unseen window of a hidden wait: it leaves the rest of the program live,
// as the wait for a choice made on a map does.
class HiddenWait : public TWindow {
 public:
  HiddenWait() : TWindow(nullptr, "wait") { Attr.Style = WS_POPUP; }
  bool ModalTakesAllInput() const override { return false; }
};

// A frame whose menu command 55532 can be chosen only when no modal loop runs. A
// click on its "start" square begins a hidden wait (the loop of a HiddenWait);
// a click on its "board" square asks "ask", whose button 1 (yes) ends the wait
// and button 2 (no) leaves it waiting; the board asks whether a wait runs or not. A right
// click on the board cancels the wait, as a choice of a target is given up, and
// the mode a click on the "mode" square starts (a command waiting for a click on
// the board, with no loop of its own), which keeps the command from being chosen
// too. A window "cover" may stand over a part of the board.
class WaitApp : public TApplication {
 public:
  Log log;
  std::vector<std::string> said;
  SaveClient* client = nullptr;
  TWindow* wait = nullptr;
  bool mode = false;
  TRect cover;
  std::vector<TWindow*> squares;  // start, board and mode
  void InitMainWindow() override {
    RegisterMenuResource(300, kSaveMenu);
    client = new SaveClient;
    client->allowed = [this] { return ModalDepth() == 0 && !mode; };
    auto* frame = new TMDIFrame("main", 300, *client);
    frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
    SetMainWindow(frame);
    auto* start = new Probe(log, "start", {300, 300, 340, 340}, frame);
    start->onLButtonDown = [this] {
      HiddenWait hidden;
      wait = &hidden;
      said.push_back("wait " + std::to_string(hidden.Execute()));
      wait = nullptr;
    };
    squares.push_back(start);
    auto* board = new Probe(log, "board", {100, 100, 200, 200}, frame);
    board->onLButtonDown = [this] {
      said.push_back("ask");
      Probe ask(log, "ask", {250, 150, 450, 250});
      for (int id : {1, 2}) {
        auto* b = new Probe(log, id == 1 ? "yes" : "no", {20 + 100 * (id - 1), 20, 80 + 100 * (id - 1), 50}, &ask,
                            WS_CHILD | WS_VISIBLE);
        b->Attr.Id = id;
        b->onLButtonDown = [&ask, id] { ask.CloseWindow(id); };
      }
      const int answer = ask.Execute();
      said.push_back(answer == 1 ? "yes" : "no");
      if (answer == 1 && wait) wait->CloseWindow(7);
    };
    board->onRButtonDown = [this] {
      said.push_back("cancel");
      mode = false;
      if (wait) wait->CloseWindow(8);
    };
    squares.push_back(board);
    auto* modeSquare = new Probe(log, "mode", {400, 300, 440, 340}, frame);
    modeSquare->onLButtonDown = [this] { mode = true; };
    squares.push_back(modeSquare);
    if (!cover.IsEmpty()) {
      auto* over = new Probe(log, "cover", cover, frame);
      over->onRButtonDown = [this] { said.push_back("cover"); };
      squares.push_back(over);
    }
  }
  void InitInstance() override {
    TApplication::InitInstance();
    for (TWindow* w : squares) w->Create();
  }
  ~WaitApp() override { delete GetMainWindow(); }
};

// A hidden wait is shut through the windows it waits on by its own closers,
// "wait>board" (a click on the board while the wait is the innermost loop) and
// "wait>ask" (the question's yes, while the wait runs beneath it), ahead of
// the question's cautious closer; the same question asked outside the wait
// still gets the cautious no; without the wait's closers the wait never ends.
// A right-click closer "wait>board" cancels the wait by its right click, which
// Escape and a plain right-click closer of the board never give while it runs.
TEST(Scripts, AHiddenWaitIsShutThroughTheWindowsItWaitsOn) {
  const std::string closers = "closer ask 2\ncloser \"wait>ask\" 1\nlcloser \"wait>board\" 50 50\n";
  struct Case {
    std::string script;
    int code;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {closers + "click 320 320\nunwind 55532\n", 0, {"ask", "yes", "wait 7"}},
      {closers + "click 150 150\nunwind 55532\n", 0, {"ask", "no"}},
      {"closer ask 2\nclick 320 320\nunwind 55532\n", 1, {}},
      {"closer ask 2\nlcloser \"wait>board\" 50 50\nclick 320 320\nunwind 55532\n", 1, {"ask", "no"}},
      {"closer ask 2\nrcloser \"wait>board\" 50 50\nclick 320 320\nunwind 55532\n", 0, {"cancel", "wait 8"}},
      {"closer ask 2\nrcloser board 50 50\nclick 320 320\nunwind 55532\n", 1, {}},
  };
  for (const Case& c : cases) {
    TestDriver d;
    WaitApp app;
    const Outcome o = RunScript(app, d, c.script);
    EXPECT_EQ(o.code, c.code) << c.script;
    std::vector<std::string> said(app.said.begin(), app.said.begin() + std::min(app.said.size(), c.said.size()));
    EXPECT_EQ(said, c.said) << c.script;
    if (c.code == 0) {
      EXPECT_TRUE(d.CanChoose(kSaveCommand)) << c.script;
    }
  }
}

// A right-click closer gives its choice up where the board shows: at its point, or
// where a window covers that point, at a part of the board in view; never on the
// window in front. A board covered whole is not right-clicked, and the unwind gives up.
TEST(Scripts, ARightClickCloserClicksWhereItsBoardShows) {
  // The board stands at 100, 100 (100 x 100): its point 50, 50 is at 150, 150.
  struct Case {
    const char* name;
    std::string script;
    TRect cover;
    int code;
    std::vector<std::string> said;
  };
  const std::string hidden = "closer ask 2\nrcloser \"wait>board\" 50 50\nclick 320 320\nunwind 55532\n";
  const std::string mode = "rcloser board 50 50\nclick 420 320\nunwind 55532\n";
  const Case cases[] = {
      {"a mode, the point in view", mode, {}, 0, {"cancel"}},
      {"a mode, the point covered", mode, {120, 120, 180, 180}, 0, {"cancel"}},
      {"a mode, the board covered whole", mode, {90, 90, 210, 210}, 1, {}},
      {"a hidden wait, the point covered", hidden, {120, 120, 180, 180}, 0, {"cancel", "wait 8"}},
      {"a hidden wait, the board covered whole", hidden, {90, 90, 210, 210}, 1, {"wait -1"}},  // ended by the failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    WaitApp app;
    app.cover = c.cover;
    const Outcome o = RunScript(app, d, c.script);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(app.said, c.said);
    if (c.code == 0) {
      EXPECT_TRUE(d.CanChoose(kSaveCommand));
    }
  }
}

// A frame whose menu command 55532 cannot be chosen while a click on its "mode" square
// has started a command that waits for a right click on the "board", the body of a
// map sheet "sheet" inside the frame's client. A window "cover", with a caption or
// without, may stand over a band of the screen.
class SheetApp : public TApplication {
 public:
  Log log;
  std::vector<std::string> said;
  SaveClient* client = nullptr;
  TWindow *sheet = nullptr, *board = nullptr;
  bool mode = false;
  TRect sheetAtMode, boardAtMode;  // where they stood as the mode began
  TRect cover;
  uint32_t coverStyle = WS_POPUP | WS_VISIBLE;
  std::vector<TWindow*> popups;
  void InitMainWindow() override {
    RegisterMenuResource(300, kSaveMenu);
    client = new SaveClient;
    client->allowed = [this] { return !mode; };
    auto* frame = new TMDIFrame("main", 300, *client);
    frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
    SetMainWindow(frame);
    sheet = new TMDIChild(*client, "sheet");
    sheet->Attr.X = 20, sheet->Attr.Y = 20, sheet->Attr.W = 300, sheet->Attr.H = 200;
    auto* b = new Probe(log, "board", {0, 0, 200, 100}, sheet, WS_CHILD | WS_VISIBLE);
    b->onRButtonDown = [this] {
      said.push_back("cancel");
      mode = false;
    };
    board = b;
    auto* modeSquare = new Probe(log, "mode", {400, 100, 440, 140}, frame);
    modeSquare->onLButtonDown = [this] {
      mode = true;
      sheetAtMode = sheet->GetWindowRect(), boardAtMode = board->GetWindowRect();
    };
    popups.push_back(modeSquare);
    if (!cover.IsEmpty()) popups.push_back(new Probe(log, "cover", cover, frame, coverStyle));
  }
  void InitInstance() override {
    TApplication::InitInstance();
    for (TWindow* w : popups) w->Create();
  }
  ~SheetApp() override { delete GetMainWindow(); }
  // The frame's client on the screen.
  TRect ClientArea() const { return TRect(client->MapToScreen({0, 0}), client->GetClientRect().Size()); }
};

// A right-click closer whose board lies in a map sheet pushed below the foot of its
// frame's client (its caption bar kept in the client) gets its board back as a player
// does: the sheet dragged back by its caption, a window over all of that caption dragged
// aside first, then the right click. A sheet whose board shows in part is right-clicked
// where it stands; one whose caption lies beneath a window that cannot be dragged stays,
// and the unwind gives up.
TEST(Scripts, ARightClickCloserDragsItsSheetBackIntoTheClient) {
  struct Case {
    const char* name;
    std::string drags;  // of the sheet, before the mode starts
    TRect cover;
    uint32_t coverStyle;
    bool inView;  // some of the board in the client as the mode begins
    int code;
    bool moved;  // by the unwind
  };
  constexpr uint32_t kCaptioned = WS_POPUP | WS_CAPTION | WS_VISIBLE, kBare = WS_POPUP | WS_VISIBLE;
  const std::string down = "drag sheet 0 1000\n";
  // Across the foot of the frame, over the sheet's caption there.
  const TRect foot(0, 400, 640, 480);
  const Case cases[] = {
      {"the board in view at the foot", down + "drag sheet 0 -40\n", {}, kBare, true, 0, false},
      {"the board below the foot, the caption clear", down, {}, kBare, false, 0, true},
      {"the board below the foot, the caption beneath a captioned window", down, foot, kCaptioned, false, 0, true},
      {"the board below the foot, the caption beneath a bare window", down, foot, kBare, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    SheetApp app;
    app.cover = c.cover, app.coverStyle = c.coverStyle;
    const Outcome o = RunScript(app, d, c.drags + "click 420 120\nrcloser board 50 50\nunwind 55532\n");
    EXPECT_EQ(o.code, c.code);
    ASSERT_FALSE(app.sheetAtMode.IsEmpty()) << "the mode never began";
    const TRect area = app.ClientArea();
    EXPECT_GT(app.sheetAtMode.bottom, area.bottom) << "the sheet stands at the foot";
    EXPECT_EQ(!(app.boardAtMode & area).IsEmpty(), c.inView);
    EXPECT_EQ(app.sheet->GetWindowRect() != app.sheetAtMode, c.moved);
    if (c.code == 0) {
      EXPECT_EQ(app.said, std::vector<std::string>{"cancel"});
      EXPECT_TRUE(d.CanChoose(kSaveCommand));
      if (c.moved) {
        EXPECT_EQ(app.board->GetWindowRect() & area, app.board->GetWindowRect()) << "the board in the client";
      }
    } else {
      EXPECT_TRUE(app.said.empty());
      ASSERT_EQ(o.errors.size(), 1u);
      EXPECT_NE(o.errors[0].find("the menu command 55532 never became available"), std::string::npos) << o.errors[0];
    }
  }
}

// `tap` answers a window as a player who wants to: its control pressed where it shows;
// the help over it shut first by its close box; a window over the control passed by
// bringing the window forward by its caption. A window that is not there, or that is
// covered whole by another window, is left alone, and nothing fails: it is random input.
TEST(Scripts, TapPressesAControlWhereItShowsClearingTheWayAsAPlayerDoes) {
  // "ask" stands at 300, 300 (200 x 100) with a caption and a close box, its button 1
  // ("yes") at 20, 20 of its client.
  struct Case {
    const char* name;
    const char* line;
    TRect over;  // a window over it: the help, or a palette
    bool help;
    std::vector<std::string> log;  // presses and closes
  };
  const Case cases[] = {
      {"in view", "tap ask 1", {}, false, {"yes:down"}},
      {"the help over all of it", "tap ask 1", {250, 250, 600, 500}, true, {"help:close", "yes:down"}},
      {"a palette over its button", "tap ask 1", {310, 320, 420, 380}, false, {"yes:down"}},
      {"a palette over all of it", "tap ask 1", {250, 250, 600, 500}, false, {}},
      {"its close box", "tap ask 0", {}, false, {"ask:close"}},
      {"no such window", "tap none 1", {}, false, {}},
      {"no such control", "tap ask 5", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver d;
    QuestionApp app;
    app.InitMainWindow();
    app.main->Create();
    auto* ask = new Probe(app.log, "ask", {300, 300, 500, 400}, app.main, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    auto* yes = new Probe(app.log, "yes", {20, 20, 80, 50}, ask, WS_CHILD | WS_VISIBLE);
    yes->Attr.Id = 1;
    ask->Create();
    if (!c.over.IsEmpty()) {
      const uint32_t style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
      (c.help ? new JoinedHelp(app.log, "help", c.over, app.main, style) : new Probe(app.log, "palette", c.over, app.main, style))
          ->Create();
    }
    const Outcome o = RunScript(app, d, std::string(c.line) + "\nrun\nquit\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.errors.empty()) << o.errors[0];
    std::vector<std::string> seen;
    for (const std::string& l : app.log)
      if (l.find(":down") != std::string::npos || l.find(":close") != std::string::npos)
        seen.push_back(l.substr(0, l.find(' ')));
    EXPECT_EQ(seen, c.log);
  }
}

// poke clicks the controls a click could reach, counted modulo their number:
// hidden or disabled ones, those of a disabled window, one another window covers and
// one off the screen are never counted.
TEST(Scripts, PokeClicksAmongTheControlsAPlayerCouldClick) {
  TestDriver d;
  QuestionApp app;
  app.InitMainWindow();
  app.main->Create();
  Log log;
  auto control = [&](const char* name, int x, uint32_t style, TWindow* parent) {
    auto* p = new Probe(log, name, {x, 10, x + 20, 30}, parent, WS_CHILD | style);
    p->Create();
    return p;
  };
  control("a", 10, WS_VISIBLE, app.main);
  control("hidden", 40, 0, app.main);
  control("b", 70, WS_VISIBLE, app.main);
  control("off", 100, WS_VISIBLE | WS_DISABLED, app.main);
  control("under", 130, WS_VISIBLE, app.main);
  Probe* other = new Probe(log, "other", {300, 200, 380, 250}, nullptr, WS_POPUP | WS_VISIBLE | WS_DISABLED);
  other->Create();
  control("behind", 10, WS_VISIBLE, other);
  // Dragged far past the screen's corner, it keeps no more than its caption in view.
  Probe* edge = new Probe(log, "edge", {600, 400, 700, 500}, nullptr, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  edge->Create();
  control("beyond", 40, WS_VISIBLE, edge);
  (new Probe(log, "lid", {120, 0, 200, 100}, app.main))->Create();  // over "under"
  const Outcome o = RunScript(app, d, "drag edge 5000 5000\npoke 0\npoke 3\npoke 4\nquit\n");
  EXPECT_EQ(o.code, 0) << (o.errors.empty() ? "" : o.errors[0]);
  std::vector<std::string> downs;
  for (const std::string& l : log)
    if (l.find(":down") != std::string::npos) downs.push_back(l.substr(0, l.find(':')));
  EXPECT_EQ(downs, (std::vector<std::string>{"a", "b", "a"}));
  delete other;
  delete edge;
}

}  // namespace
