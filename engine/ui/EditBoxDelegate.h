#pragma once

#include <string>

namespace engine {

class EditBox;

// Hears an EditBox: editing begins (the box took the keyboard), the text changes (typed,
// deleted; not the input method's uncommitted composition), editing ends, return is pressed
// (after editing ended).
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

}  // namespace engine
