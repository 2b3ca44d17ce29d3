#include "image/lorix_image.h"
