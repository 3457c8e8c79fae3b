// Decoding UTF-8 code points, for the rule file parser: the functions are text/utf8_decode.h's.
#pragma once

#include "text/utf8_decode.h"
