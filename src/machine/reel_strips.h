#pragma once
// What the three reels carry, cell by cell, and the five lines over them.

namespace kirinuma::machine {

enum CellPosition { kLeft = 0, kCentre = 1, kRight = 2 };

// The code a reel (0 top, 1 middle, 2 bottom) shows at a stop index: three
// characters, '0' blank, '1'..'9' a number.
const char* WindowCode(int reel, int stop_index);
// One cell of that code.
char CellAt(int reel, int stop_index, int position);

}  // namespace kirinuma::machine
