#pragma once
// An image: a sprite drawn in a colour over the object's rectangle (a plain
// coloured rectangle without a sprite). A Filled image shows only part of
// itself: fillAmount 0..1 along the fill method (horizontal or vertical bar,
// or a radial sweep, as patience rings use).
//
//   { "type": "Image", "sprite": "Icons/icon_truck", "color": "#FFFFFF",
//     "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5 }
#include "engine/assets/SpriteAtlas.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
ENGINE_ENUM_NAMES(ImageType, Simple, Sliced, Tiled, Filled)

enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
ENGINE_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Where the fill starts: 0 = left / bottom / first corner, counting as the method defines.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { _fillClockwise = v; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    void OnCreated() override { SetFillAmount(_fillAmount); }

    template <class F> static void Describe(F& f) {
        Graphic::Describe(f);
        f.Field("sprite", &Image::_sprite)
            .Field("imageType", &Image::_type)
            .Field("fillMethod", &Image::_fillMethod)
            .Field("fillAmount", &Image::_fillAmount)
            .Field("fillOrigin", &Image::_fillOrigin)
            .Field("fillClockwise", &Image::_fillClockwise)
            .Field("preserveAspect", &Image::_preserveAspect);
    }

private:
    SpritePtr _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

} // namespace engine
