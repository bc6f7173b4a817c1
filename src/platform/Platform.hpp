#pragma once
// Phone services the game calls, each an interface with a simulated stand-in.
namespace platform {
}
