// The script reader: lines into commands, each checked for its shape.
#include "platform/headless/script.h"

#include <system_error>

#include "platform/messages.h"
#include "platform/text_codes.h"

namespace {
// One row of the grammar. ParseScript reads an argument list from its end: the numbers come last,
// and what is left before them is the window name.
struct Shape {
  const char* name;
  int numbers;     // trailing numeric arguments
  bool window;     // a window name before them
  bool optional;   // the numbers may be left out (run)
  bool word;       // one free word (key, answer, file names)
};

// QueueScript picks its branch by these names and indexes args without checking their size, so a
// row's counts must cover what that branch reads.
const Shape kShapes[] = {
    {"run", 1, false, true, false},     {"advance", 1, false, false, false}, {"click", 2, false, false, false},
    {"rclick", 2, false, false, false}, {"clickin", 2, true, false, false},  {"press", 1, true, false, false},
    {"close", 0, true, false, false},   {"drag", 2, true, false, false},     {"dragany", 3, false, false, false},
    {"key", 0, false, false, true},     {"answer", 0, false, false, true},   {"expect", 0, true, false, false},
    {"await", 0, true, false, false},   {"boxes", 0, false, false, true},    {"closer", 1, true, false, false},
    {"rcloser", 2, true, false, false}, {"lcloser", 2, true, false, false}, {"unwind", 1, false, false, false}, {"poke", 1, false, false, false},
    {"tap", 1, true, false, false},
    {"windows", 0, false, false, true}, {"screenshot", 0, false, false, true}, {"quit", 0, false, false, false},
    {"signal", 0, false, false, true},  {"mayend", 0, false, false, false},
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
    // A quote counts only at the start of a word and has no escape: ab"c d" gives the two words
    // ab"c and d". An empty pair of quotes still yields an empty word.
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
  // Nine characters at most, a minus sign included, keep the value within an int for the later
  // atoi.
  if (s.empty() || s.size() > 9) return false;
  size_t i = (allowNegative && s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

int ScriptAnswerId(const std::string& a) {
  if (a == "ok") return IDOK;
  if (a == "cancel") return IDCANCEL;
  if (a == "yes") return IDYES;
  if (a == "no") return IDNO;
  return 0;
}

// Stops at the first bad line; out then still holds the commands read before it.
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
    // Blank and comment lines add nothing to out, so they may stand before mayend; a second mayend
    // is refused here too.
    if (words[0] == "mayend" && !out.empty()) return bad("mayend is the script's first command");
    ScriptCommand cmd{lineNo, words[0], {}};
    std::vector<std::string> rest(words.begin() + 1, words.end());
    if (shape->word) {
      if (rest.size() != 1) return bad("needs one word");
      if (cmd.name == "answer" && !ScriptAnswerId(rest[0])) return bad("answer is ok, cancel, yes or no");
      if (cmd.name == "boxes" && rest[0] != "input" && rest[0] != "strict") return bad("boxes is input or strict");
      if (cmd.name == "signal" && rest[0] != "TERM" && rest[0] != "INT") return bad("signal is TERM or INT");
      // A relative file is named from the folder the program started in (scripts are read
      // at the start), wherever the program is when the line runs.
      if (cmd.name == "windows" || cmd.name == "screenshot") {
        // With the error code the call reports failure without throwing a filesystem error, and
        // the name then stays as written.
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(rest[0], ec);
        if (!ec) rest[0] = full.string();
      }
      cmd.args = rest;
    } else {
      const bool negative =
          cmd.name == "click" || cmd.name == "rclick" || cmd.name == "clickin" || cmd.name == "drag" || cmd.name == "dragany";
      size_t nums = (shape->optional && rest.empty()) ? 0 : size_t(shape->numbers);
      // await's control id: a number after the window's name.
      if (cmd.name == "await") nums = rest.size() >= 2 && IsNumber(rest.back(), false) ? 1 : 0;
      // Besides reporting the shortage, this keeps rest.size() - nums below from wrapping round,
      // as both are unsigned.
      if (rest.size() < nums) return bad("needs " + std::to_string(shape->numbers) + " numbers");
      // The first number of dragany is an index that QueueScript casts to unsigned, so it takes no
      // minus: in "dragany 2 -5 10" only -5 and 10 may be negative.
      for (size_t i = rest.size() - nums; i < rest.size(); ++i)
        if (!IsNumber(rest[i], negative && !(cmd.name == "dragany" && i + nums == rest.size())))
          return bad("\"" + rest[i] + "\" is not a number");
      std::string window;
      // Unquoted title words are joined by single blanks: "press Main Window 5" gives the window
      // "Main Window" and the number 5. For await a last word that is a number counts as the
      // control id, so a title ending in one must be quoted whole.
      for (size_t i = 0; i + nums < rest.size(); ++i) window += (i ? " " : "") + rest[i];
      // One test catches both faults: a window wanted but absent, or words left over where none is
      // wanted, as the first 1 in "click 1 2 3".
      if (shape->window == window.empty()) return bad(shape->window ? "needs a window" : "too many arguments");
      // Window names leave here in Shift-JIS; LineText and the failure messages turn them back
      // into UTF-8.
      if (shape->window) cmd.args.push_back(Utf8ToSjis(window));
      cmd.args.insert(cmd.args.end(), rest.end() - long(nums), rest.end());
    }
    out.push_back(std::move(cmd));
  }
  return true;
}
