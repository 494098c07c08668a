#pragma once
// What an element's quad looks like, decided the same way by its geometry and its drawing.
class CElement;

// The type of the element's column; 0 for an element outside any column.
int ColumnTypeOf(const CElement& element);

// Spotlights are the main menu's option markers (kind 9 at an index other than 0) and the board's
// level-up fireworks (kinds 10 and 11 in the column of type 3 at an index other than 0): they are
// seven-vertex strips, every other element a four-vertex quad.
bool IsSpotlight(const CElement& element);
// The board's level-up fireworks alone.
bool IsFirework(const CElement& element);

inline constexpr int kQuadVertices = 4;
inline constexpr int kSpotlightVertices = 7;
