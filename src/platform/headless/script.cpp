// The script runner.
#include "platform/headless/script.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app.h"
#include "platform/gfx/png.h"

namespace {
struct Shape {
  const char* name;
  int numbers;     // trailing numeric arguments
  bool window;     // a window name before them
  bool optional;   // the numbers may be left out (run)
  bool word;       // one free word (key, answer, file names)
};

const Shape kShapes[] = {
    {"run", 1, false, true, false},     {"advance", 1, false, false, false}, {"click", 2, false, false, false},
    {"rclick", 2, false, false, false}, {"clickin", 2, true, false, false},  {"press", 1, true, false, false},
    {"key", 0, false, false, true},     {"answer", 0, false, false, true},   {"expect", 0, true, false, false},
    {"await", 0, true, false, false},
    {"windows", 0, false, false, true}, {"screenshot", 0, false, false, true}, {"quit", 0, false, false, false},
};

// Splits a line into words; "double quotes" keep blanks inside one word.
bool Tokenize(const std::string& line, std::vector<std::string>& out) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
    }
    out.push_back(w);
  }
  return true;
}

bool IsNumber(const std::string& s, bool allowNegative) {
  if (s.empty() || s.size() > 9) return false;
  size_t i = (allowNegative && s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int AnswerId(const std::string& a) {
  if (a == "ok") return IDOK;
  if (a == "cancel") return IDCANCEL;
  if (a == "yes") return IDYES;
  if (a == "no") return IDNO;
  return 0;
}

// Runs the clock on until a visible window of the name shows, looking again
// before any later command; fails after kAwaitLooks runs of the pump. Each run
// is short, so a window that stays up only a moment of the running clock (a
// battle that needs nobody's input) is seen too.
constexpr uint32_t kAwaitSliceMs = 250;
constexpr int kAwaitLooks = 48000;  // 200 minutes of the clock
void Await(TestDriver& driver, const std::string& window, int looks) {
  if (driver.Expect(window)) return;
  if (looks >= kAwaitLooks) {
    driver.Fail("no visible window \"" + SjisToUtf8(window) + "\" came");
    return;
  }
  driver.ThenNext([&driver, window, looks] { Await(driver, window, looks + 1); });
  driver.ThenNext([&driver] { driver.Run(kAwaitSliceMs); });
}
}  // namespace

bool ParseScript(const std::vector<std::string>& lines, std::vector<ScriptCommand>& out, std::string& error) {
  out.clear();
  for (size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = int(n) + 1;
    auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + lines[n];
      return false;
    };
    std::vector<std::string> words;
    if (!Tokenize(lines[n], words)) return bad("unclosed quote");
    if (words.empty() || words[0][0] == '#') continue;
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes)
      if (words[0] == s.name) shape = &s;
    if (!shape) return bad("unknown command \"" + words[0] + "\"");
    ScriptCommand cmd{lineNo, words[0], {}};
    std::vector<std::string> rest(words.begin() + 1, words.end());
    if (shape->word) {
      if (rest.size() != 1) return bad("needs one word");
      if (cmd.name == "answer" && !AnswerId(rest[0])) return bad("answer is ok, cancel, yes or no");
      cmd.args = rest;
    } else {
      const bool negative = cmd.name == "click" || cmd.name == "rclick" || cmd.name == "clickin";
      const size_t nums = (shape->optional && rest.empty()) ? 0 : size_t(shape->numbers);
      if (rest.size() < nums) return bad("needs " + std::to_string(shape->numbers) + " numbers");
      for (size_t i = rest.size() - nums; i < rest.size(); ++i)
        if (!IsNumber(rest[i], negative)) return bad("\"" + rest[i] + "\" is not a number");
      std::string window;
      for (size_t i = 0; i + nums < rest.size(); ++i) window += (i ? " " : "") + rest[i];
      if (shape->window == window.empty()) return bad(shape->window ? "needs a window" : "too many arguments");
      if (shape->window) cmd.args.push_back(Utf8ToSjis(window));
      cmd.args.insert(cmd.args.end(), rest.end() - long(nums), rest.end());
    }
    out.push_back(std::move(cmd));
  }
  return true;
}

void QueueScript(TestDriver& driver, const std::vector<ScriptCommand>& commands,
                 std::function<void(const std::string&)> onError) {
  auto current = std::make_shared<int>(0);
  driver.OnFailure([current, onError](const std::string& what) {
    onError(*current ? "line " + std::to_string(*current) + ": " + what : what);
  });
  for (const ScriptCommand& c : commands) {
    driver.Then([&driver, current, c] {
      *current = c.line;
      const auto& a = c.args;
      auto num = [&](size_t i) { return std::atoi(a[i].c_str()); };
      if (c.name == "run") {
        driver.Run(a.empty() ? 60000u : uint32_t(num(0)));
      } else if (c.name == "advance") {
        driver.Advance(uint32_t(num(0)));
      } else if (c.name == "click" || c.name == "rclick") {
        driver.Click({num(0), num(1)}, c.name == "rclick");
      } else if (c.name == "clickin") {
        driver.ClickIn(a[0], {num(1), num(2)});
      } else if (c.name == "press") {
        driver.Press(a[0], num(1));
      } else if (c.name == "key") {
        driver.Key(a[0]);
      } else if (c.name == "answer") {
        driver.Answer(AnswerId(a[0]));
      } else if (c.name == "await") {
        Await(driver, a[0], 0);
      } else if (c.name == "expect") {
        if (!driver.Expect(a[0])) driver.Fail("no visible window \"" + SjisToUtf8(a[0]) + "\"");
      } else if (c.name == "windows") {
        std::ofstream f(a[0], std::ios::binary | std::ios::trunc);
        f << driver.WindowTree();
        if (!f) driver.Fail("cannot write " + a[0]);
      } else if (c.name == "screenshot") {
        try {
          driver.Screenshot(a[0]);
        } catch (const std::exception& e) {
          driver.Fail(std::string("screenshot: ") + e.what());
        }
      } else if (c.name == "quit") {
        PostQuitMessage(0);
      }
    });
  }
  driver.Then([current] {
    *current = 0;
    PostQuitMessage(0);
  });
}
