// The figures of the preview pictures and the window icon, drawn with the rasteriser.
#pragma once

#include "raster.h"

#include <string_view>

namespace rivlo::tools {

enum class Beard {
    None,      // clean-shaven
    Stubble,   // a few days' growth
    Moustache, // moustache only
    Goatee,    // moustache joined to a chin patch
    ChinStrap, // a thin band along the jaw
    Full,      // a short full beard
    Long,      // a full beard grown long below the chin
};

struct HeadLook
{
    bool turned = false;        // turned slightly towards the viewer's left, or seen from the front
    std::string_view hairstyle; // one of the hairstyle names "A1" … "P1"
    Col hair;
    Beard beard = Beard::None;
    Col beardColour;
};

// A player's head and shoulders. The model is about 100 units wide, the head centred on x = 50
// from y = 18 to y = 83, the shoulders below down to y = 125; frame() picks the part shown.
// False, drawing nothing, for a hairstyle name the figures do not know.
bool drawHead(Canvas& canvas, const HeadLook& look);

// A player's lower legs, from the knees down, in boots of the given colour; the model spans
// x 0 … 100 and y 0 … 125.
void drawLegs(Canvas& canvas, Col boots);

// The program's icon: a football shirt with a ball, over the model square 0 … 32. The small
// one leaves out the ball's smaller patches.
void drawIcon(Canvas& canvas, bool small);

} // namespace rivlo::tools
