// The stb_image declarations the engine uses (the implementation is
// compiled once, in stb_image_impl.cpp).
#pragma once

#include <stb_image.h>
