// The generator's 3DS writer, compiled into the rendering tests.
#include "../../tools/datagen/mesh3ds.cpp"
