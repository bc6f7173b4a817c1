#pragma once
// An image drawn straight from a texture by name, showing the part of it
// given by uvRect in texture coordinates (0..1; scrolling the rectangle
// scrolls the picture, larger sizes repeat it).
//
//   { "type": "RawImage", "texture": "clouds", "uvRect": [0, 0, 2, 1] }
#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

class RawImage : public Graphic {
public:
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string name) { _texture = std::move(name); }
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& r) { _uvRect = r; }

    template <class F> static void Describe(F& f) {
        Graphic::Describe(f);
        f.Field("texture", &RawImage::_texture).Field("uvRect", &RawImage::_uvRect);
    }

private:
    std::string _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace engine
