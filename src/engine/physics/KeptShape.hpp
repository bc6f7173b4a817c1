#pragma once
// A collider's world shape and bounds kept between contact passes: worked out
// again only when the object's pose or one of the settings the shape is made
// from (compared bit for bit) has changed since.
//
//   mutable KeptShape<Vec3, float> _kept; // centre and radius
//   return _kept.Get(GetTransform().PoseVersion(), bounds, [&] { return WorldShape(); }, Center(), _radius);
#include <cstdint>
#include <tuple>
#include <utility>

#include "engine/math/Math.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

template <class... Settings> class KeptShape {
public:
    template <class Make>
    const Shape& Get(uint64_t pose, const Bounds*& bounds, Make&& make, const Settings&... settings) {
        if (_pose != pose || !Same(std::index_sequence_for<Settings...>{}, settings...)) {
            _shape = make();
            _bounds = _shape.GetBounds();
            _pose = pose;
            _settings = std::tuple<Settings...>(settings...);
        }
        bounds = &_bounds;
        return _shape;
    }

private:
    template <size_t... I> bool Same(std::index_sequence<I...>, const Settings&... settings) const {
        return (math::SameBits(std::get<I>(_settings), settings) && ...);
    }

    Shape _shape;
    Bounds _bounds;
    uint64_t _pose = 0; // no pose has version 0
    std::tuple<Settings...> _settings{};
};

} // namespace engine
