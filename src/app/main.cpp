// orvane: the game's executable.
#include <cstdio>

int main(int, char**) {
  return 0;
}
