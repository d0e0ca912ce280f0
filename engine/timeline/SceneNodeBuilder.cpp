/*
 * Builds a live node tree from a NodeDescription, depth first: build makes one node by the type
 * held in the description's variant, applies the common properties, then builds and attaches the
 * children. A null from a step travels up the recursion, so the caller gets the complete tree or
 * nothing. What needs the concrete type is set in the create functions; applyCommon runs after
 * them and overwrites what both set, such as colour and opacity. Nested scene files go back to
 * loader_, and the timeline of a nested file is started here on its root.
 */
#include "engine/timeline/SceneNodeBuilder.h"

#include <type_traits>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/PushButton.h"

namespace engine {
namespace {

// A picture of a scene file: a frame of the sprite-frame cache, else an image file (a picture
// that is neither is logged as a missing texture).
SpriteFrame* pictureFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        return frame;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    return texture ? SpriteFrame::create(texture) : nullptr;
}

// An unfilled panel draws nothing, so a plain node will do, and its size comes later from
// applyCommon. A filled panel without a size becomes a 0 x 0 layer and stays so, because
// applyCommon leaves the size alone when the description has none.
Node* createPanel(const NodeDescription& description, const PanelProperties& panel) {
    if (!panel.filled) {
        return Node::create();
    }
    const Size size = description.size.value_or(Size{});
    LayerColor* layer = LayerColor::create(Color4B{description.color, description.opacity},
                                           size.width, size.height);
    if (layer) {
        // The position has to refer to the anchor point, or the anchor would not affect where the
        // layer lands. The (0, 0) set next is only a default: applyCommon replaces it when the
        // description names an anchor.
        layer->setIgnoreAnchorPointForPosition(false);
        layer->setAnchorPoint({0.0f, 0.0f});
    }
    return layer;
}

Node* createSprite(const SpriteProperties& sprite) {
    Sprite* node = Sprite::createWithSpriteFrame(pictureFrame(sprite.picture));
    if (node) {
        node->setFlippedX(sprite.flipX);
        node->setFlippedY(sprite.flipY);
    }
    return node;
}

Node* createNineSlice(const NineSliceProperties& nineSlice) {
    return NineSliceSprite::createWithSpriteFrame(pictureFrame(nineSlice.picture),
                                                  nineSlice.capInsets.value_or(Rect{}));
}

Node* createLabel(const LabelProperties& label) {
    Label* node = Label::createWithSystemFont(label.text, label.font, label.fontSize,
                                              label.dimensions, label.hAlign, label.vAlign);
    if (node) {
        // The text colour is separate from the node colour, which applyCommon sets afterwards.
        node->setTextColor(label.textColor);
        if (label.outlineWidth > 0.0f) {
            node->enableOutline(label.outlineColor, label.outlineWidth);
        }
    }
    return node;
}

Node* createCharMapLabel(const CharMapLabelProperties& label) {
    return CharMapLabel::create(label.text, label.charMap, label.glyphWidth, label.glyphHeight,
                                label.firstChar);
}

Node* createParticle(const ParticleProperties& particle) {
    ParticleSystem* system = ParticleSystem::create(particle.file);
    if (system) {
        // Without a position type in the description the system keeps the one it was created with.
        if (particle.positionType) {
            system->setPositionType(*particle.positionType);
        }
        system->setAutoRemoveOnFinish(particle.autoRemove);
    }
    return system;
}

// Each named state picture, or false when one cannot be loaded.
bool setButtonBackgrounds(PushButton& button, const ButtonProperties& properties) {
    // The names are pointed to, not copied; this holds because properties outlives the call.
    const std::pair<const std::string*, Control::State> states[] = {
        {&properties.normal, Control::State::Normal},
        {&properties.highlighted, Control::State::Highlighted},
        {&properties.disabled, Control::State::Disabled},
    };
    for (const auto& [picture, state] : states) {
        // An empty name means the state has no picture of its own, which is no error. A name that
        // cannot be loaded is one: it makes createButton, and with it the whole build, return
        // null.
        if (picture->empty()) {
            continue;
        }
        SpriteFrame* frame = pictureFrame(*picture);
        if (!frame) {
            return false;
        }
        button.setBackgroundSpriteFrameForState(frame, state);
    }
    return true;
}

Node* createButton(const NodeDescription& description, const ButtonProperties& properties) {
    PushButton* button = PushButton::create();
    if (properties.capInsets) {
        button->setCapInsets(*properties.capInsets);
    }
    if (!setButtonBackgrounds(*button, properties)) {
        return nullptr;
    }
    button->setTitleFont(properties.titleFont, properties.titleSize);
    if (!properties.title.empty()) {
        button->setTitleForState(properties.title, Control::State::Normal);
        // A title that yields no label fails the button, and this check also guards the
        // dereference below.
        if (!button->getTitleLabel()) {
            return nullptr;
        }
        button->getTitleLabel()->setTextColor(properties.titleColor);
    }
    if (description.size) {
        button->setPreferredSize(*description.size);
    }
    button->setZoomOnTouchDown(properties.zoomOnTouchDown);
    button->setEnabled(properties.enabled);
    return button;
}

}  // namespace

// Recurses once per child. If the second of two children fails, the first is dropped along with
// this node, since null is returned here and in each caller above.
Node* SceneNodeBuilder::build(const NodeDescription& description) {
    Node* node = createTyped(description);
    if (!node) {
        return nullptr;
    }
    applyCommon(*node, description);
    for (const NodeDescription& childDescription : description.children) {
        Node* child = build(childDescription);
        if (!child) {
            return nullptr;
        }
        node->addChild(child, childDescription.zOrder);
    }
    return node;
}

Node* SceneNodeBuilder::createTyped(const NodeDescription& description) {
    return std::visit(
        [&](const auto& properties) -> Node* {
            using Properties = std::decay_t<decltype(properties)>;
            if constexpr (std::is_same_v<Properties, PanelProperties>) {
                return createPanel(description, properties);
            } else if constexpr (std::is_same_v<Properties, SpriteProperties>) {
                return createSprite(properties);
            } else if constexpr (std::is_same_v<Properties, NineSliceProperties>) {
                return createNineSlice(properties);
            } else if constexpr (std::is_same_v<Properties, LabelProperties>) {
                return createLabel(properties);
            } else if constexpr (std::is_same_v<Properties, CharMapLabelProperties>) {
                return createCharMapLabel(properties);
            } else if constexpr (std::is_same_v<Properties, ButtonProperties>) {
                return createButton(description, properties);
            } else if constexpr (std::is_same_v<Properties, ParticleProperties>) {
                return createParticle(properties);
            } else if constexpr (std::is_same_v<Properties, SceneFileProperties>) {
                return createNested(properties);
            } else {
                // Stops compilation when the variant gains a type without a branch above;
                // otherwise such a node would silently become a plain one.
                static_assert(std::is_same_v<Properties, PlainNodeProperties>);
                return Node::create();
            }
        },
        description.properties);
}

// The returned root then passes through applyCommon like other nodes, so the outer description's
// position, scale, rotation and colour replace those the root got from its own file.
Node* SceneNodeBuilder::createNested(const SceneFileProperties& nested) {
    Node* root = loader_.createNode(nested.file);
    if (!root) {
        return nullptr;
    }
    // A nested file without a timeline is valid and simply stays still.
    if (Timeline* timeline = loader_.createTimeline(nested.file)) {
        // Either order of running and positioning works: a goto shows its frame at once when the
        // timeline has a target, and otherwise startWithTarget shows it later. Even Pause
        // therefore poses the tree at frame 0.
        root->runAction(timeline);
        switch (nested.play) {
            case NestedPlayback::Loop:
                timeline->gotoFrameAndPlay(0, true);
                break;
            case NestedPlayback::Once:
                timeline->gotoFrameAndPlay(0, false);
                break;
            case NestedPlayback::Pause:
                timeline->gotoFrameAndPause(0);
                break;
        }
    }
    return root;
}

// The guarded properties keep what the create function or the node's own default gave them when
// the description leaves them out. The unguarded ones are written in every case, so their defaults
// in the description count.
void SceneNodeBuilder::applyCommon(Node& node, const NodeDescription& description) {
    if (!description.name.empty()) {
        node.setName(description.name);
    }
    if (description.tag != Node::kInvalidTag) {
        node.setTag(description.tag);
    }
    if (description.anchor) {
        node.setAnchorPoint(*description.anchor);
    }
    if (description.size) {
        node.setContentSize(*description.size);
    }
    node.setPosition(description.position);
    node.setScaleX(description.scale.x);
    node.setScaleY(description.scale.y);
    node.setRotation(description.rotation);
    node.setVisible(description.visible);
    node.setColor(description.color);
    node.setOpacity(description.opacity);
    node.setCascadeColorEnabled(description.cascadeColor);
    node.setCascadeOpacityEnabled(description.cascadeOpacity);
    if (description.blend) {
        applyBlend(node, *description.blend);
    }
    if (description.touchEnabled) {
        addTouchListener(node, description.swallowTouches);
    }
}

// The blend setter is called on the concrete type, so the node has to be cast. A node of another
// kind ignores its blend without failing the build.
void SceneNodeBuilder::applyBlend(Node& node, const BlendFunc& blend) {
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        sprite->setBlendFunc(blend);
    } else if (auto* nineSlice = dynamic_cast<NineSliceSprite*>(&node)) {
        nineSlice->setBlendFunc(blend);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(&node)) {
        particles->setBlendFunc(blend);
    }
}

void SceneNodeBuilder::addTouchListener(Node& node, bool swallowTouches) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches);
    // The lambda keeps a plain pointer and does not retain the node, so it must not run after the
    // node is gone. The listener is registered against that same node.
    Node* target = &node;
    listener->setOnTouchBegan([target](Touch& touch, EventTouch& /*event*/) {
        // Node space already takes out position, scale and rotation, so the rectangle starts at
        // the origin: for a 100 x 50 node, (30, 20) is a hit and (120, 20) is not. The size is
        // read at each touch, so later resizing counts.
        const Rect bounds{Vec2{}, target->getContentSize()};
        return bounds.containsPoint(target->convertToNodeSpace(touch.getLocation()));
    });
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                         &node);
}

}  // namespace engine
