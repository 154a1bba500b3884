/*
 * Builds a small interactive scene out of engine nodes, with pictures computed pixel by pixel. The
 * pictures go into the texture cache first and the sprites then ask for them by name, so that
 * order matters. Sizes and positions derive from the window size, which the Director must already
 * know. From then on the scene runs on its actions and on two listeners bound to it; their
 * callbacks share one small state object that tells a drag from a tap and holds the counters.
 */
#include "app/donut/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace donut {

using namespace engine;

namespace {

// Paints a picture pixel by pixel and registers it in the texture cache under `name`.
template <typename Paint>
void makePicture(const std::string& name, int w, int h, Paint paint) {
    // Without a current device, or when the Director's texture provider is not a TextureCache,
    // nothing is painted or registered.
    GraphicsDevice* device = GraphicsDevice::current();
    auto* cache = dynamic_cast<TextureCache*>(Director::getInstance()->getTextureProvider());
    if (!device || !cache)
        return;
    RefPtr<Image> image(Image::create(w, h));
    uint8_t* p = image->getData();
    // Pixels are packed row after row at four bytes each: in a picture 64 wide, pixel (2, 1)
    // starts at byte (64 + 2) * 4 = 264.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            paint(x, y, p + (size_t(y) * size_t(w) + size_t(x)) * 4);
    }
    cache->addTexture(name, device->createTexture(*image, name));
}

void setPixel(uint8_t* px, int r, int g, int b, float a) {
    px[0] = uint8_t(r);
    px[1] = uint8_t(g);
    px[2] = uint8_t(b);
    // Several callers pass the distance to a shape's edge in pixels as the alpha, and the clamp
    // turns it into a soft rim: 5 gives 255, 0.5 gives 128, -3 gives 0. The colours are not
    // clamped, so callers must keep them within 0 to 255.
    px[3] = uint8_t(std::lround(std::fmin(std::fmax(a, 0.0f), 1.0f) * 255.0f));
}

void makePictures() {
    makePicture("demo/background.png", 64, 64, [](int, int y, uint8_t* px) {
        const float t = float(y) / 63.0f;  // rows top first: pale at the top
        setPixel(px, int(255 - 40 * t), int(236 - 90 * t), int(214 - 60 * t), 1);
    });
    makePicture("demo/donut.png", 256, 256, [](int x, int y, uint8_t* px) {
        const float dx = float(x) - 127.5f, dy = float(y) - 127.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float outer = 124, inner = 42;
        // The ring lies between radii 42 and 124, so this is the distance to the nearer rim: 41 at
        // radius 83, and zero or less in the hole and outside the ring.
        const float a = std::fmin(outer - d, d - inner);  // distance into the ring
        if (a <= 0) {
            setPixel(px, 0, 0, 0, 0);
            return;
        }
        // The glaze starts 12 pixels out from the hole. Its outer edge is a wave with nine bumps
        // around the ring, between radii 92 and 104 (124 - 26, give or take 6).
        const bool glaze = d > inner + 12 && d < outer - 14 &&
                           std::sin(std::atan2(dy, dx) * 9.0f) * 6.0f + outer - 26 > d;
        if (glaze)
            setPixel(px, 240, 110, 170, std::fmin(a, 1.0f));
        else
            setPixel(px, 214, 150, 80, std::fmin(a, 1.0f));
    });
    makePicture("demo/sprinkle.png", 24, 8, [](int x, int y, uint8_t* px) {
        const bool inside = x > 1 && x < 22 && y > 0 && y < 7;
        // White, so that one picture can take a different colour for each sprinkle through
        // setColor.
        setPixel(px, 255, 255, 255, inside ? 1.0f : 0.0f);
    });
    makePicture("demo/button.png", 240, 96, [](int x, int y, uint8_t* px) {
        const float rx = std::fmax(std::fabs(float(x) - 119.5f) - 72, 0.0f);
        const float ry = std::fmax(std::fabs(float(y) - 47.5f) - 0, 0.0f);
        const float d = std::sqrt(rx * rx + ry * ry);
        setPixel(px, 80, 150, 230, 47 - d);
    });
    makePicture("demo/ball.png", 96, 96, [](int x, int y, uint8_t* px) {
        const float dx = float(x) - 47.5f, dy = float(y) - 47.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The light falls off from a point 16 pixels left of and above the centre. The farthest
        // pixel is about 89.8 away, just under 90, so light stays above 0 and the colours stay in
        // range.
        const float light = 1.0f - std::sqrt((dx + 16) * (dx + 16) + (dy + 16) * (dy + 16)) / 90;
        setPixel(px, int(90 + 140 * light), int(200 + 50 * light), int(120 + 80 * light), 46 - d);
    });
    makePicture("demo/star.png", 128, 128, [](int x, int y, uint8_t* px) {
        const float dx = float(x) - 63.5f, dy = 63.5f - float(y);
        const float r = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx) + 1.5707963f;
        // The rim's radius swings five times around the centre, from 60 at the tips to 8 between
        // them.
        const float edge = 34 + 26 * std::cos(angle * 5);
        setPixel(px, 255, 215, 60, edge - r);
    });
}

}  // namespace

Scene* buildDemoScene() {
    makePictures();
    const Size win = Director::getInstance()->getWinSize();
    const float s = win.width / 540.0f;  // the demo is laid out for 540 pixels across
    Scene* scene = Scene::create();

    Sprite* background = Sprite::create("demo/background.png");
    background->setName("background");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(win.width / 64.0f, win.height / 64.0f);
    scene->addChild(background, -1);

    TextLabel* title = TextLabel::create("Donut", "", 64 * s);
    title->setName("title");
    title->setTextColor(Color4B(120, 60, 40, 255));
    title->setPosition(win.width / 2, win.height - 90 * s);
    scene->addChild(title);

    Sprite* donut = Sprite::create("demo/donut.png");
    donut->setName("donut");
    donut->setPosition(win.width / 2, win.height * 0.62f);
    donut->setScale(s);
    donut->runAction(RepeatForever::create(RotateBy::create(6, 360)));
    scene->addChild(donut);
    const Color3B colours[] = {{255, 80, 80},   {80, 200, 255},  {255, 240, 90},
                               {140, 255, 140}, {255, 255, 255}, {190, 120, 255}};
    for (int i = 0; i < 12; ++i) {
        Sprite* sprinkle = Sprite::create("demo/sprinkle.png");
        sprinkle->setName("sprinkle");
        sprinkle->setTag(i + 1);
        // 0.5236 radians is 30 degrees, so the twelve close a circle. Positions are in the donut's
        // own 256-pixel space, centred on 128; as its children the sprinkles turn and scale with
        // it.
        const float a = float(i) * 0.5236f;
        sprinkle->setPosition(128 + 84 * std::cos(a), 128 + 84 * std::sin(a));
        // Spreads the tilts: i = 3 gives 141 degrees, i = 4 gives 188 % 180 = 8.
        sprinkle->setRotation(float(i * 47 % 180));
        sprinkle->setColor(colours[i % 6]);
        donut->addChild(sprinkle);
    }

    ParticleConfig fountain;
    fountain.maxParticles = 120;
    fountain.life = 1.6f;
    fountain.lifeVariance = 0.3f;
    fountain.angle = 90;
    fountain.angleVariance = 25;
    fountain.speed = 380 * s;
    fountain.speedVariance = 60 * s;
    fountain.gravity = Vec2(0, -420 * s);
    fountain.startSize = 26 * s;
    fountain.finishSize = 6 * s;
    fountain.startColor = {1.0f, 0.55f, 0.8f, 1.0f};
    fountain.finishColor = {1.0f, 0.9f, 0.4f, 0.0f};
    // 120 / 1.6 = 75 particles a second, so births balance deaths at about the maximum.
    fountain.emissionRate = fountain.maxParticles / fountain.life;
    ParticleSystem* particles = ParticleSystem::createWithConfig(fountain);
    particles->setName("fountain");
    particles->setPosition(win.width / 2, win.height * 0.30f);
    scene->addChild(particles);

    Sprite* star = Sprite::create("demo/star.png");
    star->setName("star");
    star->setPosition(win.width * 0.8f, win.height * 0.85f);
    star->setScale(s);
    star->setVisible(false);
    // Each round ends at scale s, where it began, so the repeat shows no jump.
    star->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.4f, 1.2f * s), ScaleTo::create(0.4f, s), nullptr)));
    scene->addChild(star);

    Sprite* button = Sprite::create("demo/button.png");
    button->setName("button");
    button->setPosition(win.width / 2, win.height * 0.14f);
    button->setScale(s);
    scene->addChild(button);
    // As a child of the button the label takes the button's scale, so its size 30 and its place at
    // (120, 48), the middle of the 240 by 96 picture, need no factor s.
    TextLabel* taps = TextLabel::create("taps: 0", "", 30, Size(), TextHAlign::Center);
    taps->setName("taps");
    taps->setPosition(120, 48);
    button->addChild(taps);

    Sprite* ball = Sprite::create("demo/ball.png");
    ball->setName("ball");
    ball->setPosition(win.width * 0.2f, win.height * 0.42f);
    ball->setScale(s);
    scene->addChild(ball, 2);
    // The streak is the ball's sibling, one layer beneath it, so code that moves the ball has to
    // move the streak as well.
    MotionStreak* streak = MotionStreak::create(0.5f, 2, 28 * s, Color3B(140, 255, 170), "");
    streak->setName("streak");
    streak->setPosition(ball->getPosition());
    scene->addChild(streak, 1);

    // Touches: the button toggles the star, the ball follows the finger.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    struct DragState {
        bool onBall = false;
        bool onButton = false;
        int count = 0;
        int backs = 0;
    };
    // Shared ownership keeps the state alive after this function returns, for as long as a
    // callback holds a copy of the pointer.
    auto state = std::make_shared<DragState>();
    auto hit = [](Node* node, const Vec2& p) {
        // The bounding box is in the parent's space, so the window point is converted to that
        // space before the test.
        return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(p));
    };
    listener->onTouchBegan = [=](Touch* t, Event*) {
        state->onBall = hit(ball, t->getLocation());
        // The ball wins where it lies over the button, so one touch is either a drag or a tap, not
        // both.
        state->onButton = !state->onBall && hit(button, t->getLocation());
        return state->onBall || state->onButton;
    };
    listener->onTouchMoved = [=](Touch* t, Event*) {
        if (state->onBall) {
            ball->setPosition(t->getLocation());
            streak->setPosition(t->getLocation());
        }
    };
    listener->onTouchEnded = [=](Touch* t, Event*) {
        // A tap counts only when the finger also lifts over the button; sliding off cancels it.
        if (state->onButton && hit(button, t->getLocation())) {
            star->setVisible(!star->isVisible());
            taps->setString("taps: " + std::to_string(++state->count));
        }
        state->onBall = state->onButton = false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          scene);

    // The back key (Escape in a window) hides the star and is counted under the title.
    TextLabel* backs = TextLabel::create("back: 0", "", 24 * s);
    backs->setName("backs");
    backs->setTextColor(Color4B(120, 60, 40, 255));
    backs->setPosition(win.width / 2, win.height - 150 * s);
    backs->setVisible(false);
    scene->addChild(backs);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [=](KeyCode code, Event*) {
        // Acts on the release of the key, not the press. It only ever hides the star; the button
        // is what brings it back.
        if (code != KeyCode::Back)
            return;
        star->setVisible(false);
        backs->setVisible(true);
        backs->setString("back: " + std::to_string(++state->backs));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          scene);
    return scene;
}

}  // namespace donut
