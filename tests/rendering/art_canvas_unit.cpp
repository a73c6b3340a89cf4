// The generator's drawing kit and font reader, compiled into the rendering
// tests.
#include "../../tools/datagen/art_canvas.cpp"
