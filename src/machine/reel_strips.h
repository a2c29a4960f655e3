#pragma once
// What the three reels carry, cell by cell, and the five lines over them.

namespace kirinuma::machine {

enum CellPosition { kLeft = 0, kCentre = 1, kRight = 2 };

// A line over the 3 x 3 picture at rest: the cell position it takes on reel
// 1 (top row), reel 2 and reel 3.
struct SymbolLine {
  int position[3];
};
inline constexpr SymbolLine kLeftColumn{{kLeft, kLeft, kLeft}};
inline constexpr SymbolLine kCentreColumn{{kCentre, kCentre, kCentre}};
inline constexpr SymbolLine kRightColumn{{kRight, kRight, kRight}};
inline constexpr SymbolLine FallingDiagonal{{kLeft, kCentre, kRight}};
inline constexpr SymbolLine RisingDiagonal{{kRight, kCentre, kLeft}};
// The columns in ReachLine order (1, 2, 3), then the two diagonals that a
// double reach names together.
inline constexpr SymbolLine kSymbolLines[5] = {kLeftColumn, kCentreColumn, kRightColumn,
                                               FallingDiagonal, RisingDiagonal};

// The code a reel (0 top, 1 middle, 2 bottom) shows at a stop index: three
// characters, '0' blank, '1'..'9' a number.
const char* WindowCode(int reel, int stop_index);
// One cell of that code.
char CellAt(int reel, int stop_index, int position);

}  // namespace kirinuma::machine
