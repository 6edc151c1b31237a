// A list window and a clan grid that only remember what they were given.
#pragma once
#include <string>

#include "commands/list_rows.h"

struct FakeListView : ListView {
  int listMax = -1;
  std::string header, element1, element2;
  std::string lines[LST_VISIBLE];
  uint8_t colours[LST_VISIBLE] = {};
  void SetListMax(int count) override { listMax = count; }
  void Index(const char* h) override { header = h; }
  void Item(int line, const char* text, uint8_t colour) override {
    lines[line] = text;
    colours[line] = colour;
  }
  void Element1(const char* t) override { element1 = t; }
  void Element2(const char* t) override { element2 = t; }
};

// Sets itself as the open list window for its lifetime.
struct OpenFakeList : FakeListView {
  OpenFakeList() { ListViewNow = this; }
  ~OpenFakeList() override { ListViewNow = nullptr; }
};
