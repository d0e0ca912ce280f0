/*
 * Remeasures the label after every one-point cut; a size of 10.5 stays, as 9.5 is too small.
 */
#include "lobby/LabelFit.h"

#include "engine/text/Label.h"

void LabelFit::shrinkToWidth(engine::Label& label, float maxWidth) {
    while (label.getContentSize().width > maxWidth &&
           label.getSystemFontSize() - 1.0f >= kMinimumFontSize) {
        label.setSystemFontSize(label.getSystemFontSize() - 1.0f);
    }
}
