/*
 * Lists a label's settings for a field visitor, starting with the colour and raycast flag that it
 * inherits from Graphic, so both are handled together with the text's own font, size and wrapping.
 */
#include "platform/ui/Text.h"

namespace bs {

void Text::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("raycastTarget", raycastTarget);
    v.field("font", font);
    v.field("fontSize", fontSize);
    v.field("fontStyle", fontStyle);
    v.field("alignment", alignment);
    v.field("text", text);
    v.field("horizontalOverflow", horizontalOverflow);
    v.field("resizeTextForBestFit", resizeTextForBestFit);
    v.field("resizeTextMinSize", resizeTextMinSize);
    v.field("resizeTextMaxSize", resizeTextMaxSize);
    v.field("lineSpacing", lineSpacing);
    v.field("shadow", shadow);
}

}  // namespace bs
