#pragma once
// Hands the pages of freed heap memory back to the system. The C library keeps what was freed
// for later allocations; after screens and levels are torn down and built again, pages freed in
// between stay counted in the game's memory until something happens to reuse them. Where there
// are threads this runs beside the game, one pass at a time; elsewhere it does nothing or runs
// on the spot.
namespace eng {

void releaseFreedHeap();

}  // namespace eng
