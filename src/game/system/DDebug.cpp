#include "game/system/DDebug.hpp"
