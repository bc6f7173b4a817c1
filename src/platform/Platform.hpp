#pragma once
// Phone services the game calls, each an interface with a simulated stand-in,
// reached per world through DeviceServices (social network, vibrator). The
// backend stand-in lives in platform/backend.
#include "platform/DeviceServices.hpp"
#include "platform/ISocialNetwork.hpp"
#include "platform/IVibrator.hpp"
