#include "platform/Platform.hpp"
