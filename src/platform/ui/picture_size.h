#pragma once
// Painted pictures are made for the reference canvas (a 1080-wide screen). On a smaller screen
// every canvas unit covers fewer pixels, so a picture painted at its reference size would be
// shrunk on every draw: painting it at the size it is shown keeps it as sharp and costs a
// fraction of the texels (4/9 of them on a 720-wide window). A larger screen keeps the
// reference size: the art was made for that one.
namespace eng {

// Texels for a picture painted `referenceTexels` across for the reference canvas, on the screen
// the interface draws to now (at least 1).
int pictureTexels(int referenceTexels);
// The same for a given canvas scale (screen pixels per reference canvas unit).
int pictureTexels(int referenceTexels, float canvasScale);

}  // namespace eng
