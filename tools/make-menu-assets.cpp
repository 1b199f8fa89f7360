// Draws the menus' pictures: the buttons and titles with their words set in the shipped font
// (Resources/Fonts/DejaVuSans.ttf, through FreeType), the pause background, the crosshair, the
// options screen's rows and the selection marker, and the controls picture, whose rows are the
// keys of the README's "How to play" table (the rebindable actions' key boxes are left empty:
// the game writes the keys in force there). Every
// picture is computed, so a run rewrites the same files. Built and run by
// tools/make-menu-assets.sh from the repository root.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* FONT_PATH = "Resources/Fonts/DejaVuSans.ttf";
constexpr const char* OUT = "Resources/Assets/";

struct Colour {
    float r, g, b, a;  // 0..1, straight alpha
};

constexpr Colour CLEAR{0.f, 0.f, 0.f, 0.f};
constexpr Colour TEXT{0.96f, 0.94f, 0.88f, 1.f};
constexpr Colour GOLD{0.98f, 0.80f, 0.42f, 1.f};
constexpr Colour BUTTON_FILL{0.13f, 0.16f, 0.26f, 0.94f};
constexpr Colour BUTTON_EDGE{0.62f, 0.70f, 0.92f, 1.f};
constexpr Colour PANEL_FILL{0.06f, 0.07f, 0.12f, 0.96f};
constexpr Colour SHADE{0.02f, 0.02f, 0.05f, 0.72f};
constexpr Colour KEY_FILL{0.22f, 0.26f, 0.38f, 1.f};

class Image {
public:
    Image(int w, int h, Colour fill = CLEAR) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

    // Paints `colour` over the pixel with `coverage` (0..1), "over" compositing.
    void Blend(int x, int y, Colour colour, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.f) return;
        Colour& under = pixels[static_cast<std::size_t>(y * width + x)];
        const float a = colour.a * std::min(coverage, 1.f);
        const float outA = a + under.a * (1.f - a);
        if (outA <= 0.f) return;
        auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1.f - a)) / outA; };
        under = {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), outA};
    }

    // A rectangle with rounded corners, anti-aliased at its edge.
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, Colour colour) {
        for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float cx = std::clamp(px, x0 + radius, x1 - radius);
                const float cy = std::clamp(py, y0 + radius, y1 - radius);
                const float distance = std::hypot(px - cx, py - cy) - radius;
                Blend(x, y, colour, std::clamp(0.5f - distance, 0.f, 1.f));
            }
    }

    // A rounded frame: the fill inside an edge `edgeWidth` wide.
    void Framed(float x0, float y0, float x1, float y1, float radius, float edgeWidth, Colour edge, Colour fill) {
        RoundedRect(x0, y0, x1, y1, radius, edge);
        RoundedRect(x0 + edgeWidth, y0 + edgeWidth, x1 - edgeWidth, y1 - edgeWidth, std::max(radius - edgeWidth, 0.f),
                    fill);
    }

    bool Save(const std::string& name) const {
        std::vector<unsigned char> bytes;
        bytes.reserve(pixels.size() * 4);
        for (const Colour& c : pixels)
            for (float channel : {c.r, c.g, c.b, c.a})
                bytes.push_back(static_cast<unsigned char>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)));
        const std::string path = std::string(OUT) + name;
        const std::string temporary = path + ".tmp";
        if (!stbi_write_png(temporary.c_str(), width, height, 4, bytes.data(), width * 4)) return false;
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
        if (!error) std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
        return !error;
    }

    int width, height;
    std::vector<Colour> pixels;
};

// Sets text in the shipped font. Only the characters of the texts below are needed; each is
// rendered anti-aliased by FreeType.
class Typesetter {
public:
    bool Open() {
        if (FT_Init_FreeType(&library) != 0) return false;
        return FT_New_Face(library, FONT_PATH, 0, &face) == 0;
    }
    ~Typesetter() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Width of `text` at `pixels` size, in pixels.
    float Measure(const std::string& text, int pixels) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        float width = 0.f;
        for (char c : text)
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
                width += static_cast<float>(face->glyph->advance.x) / 64.f;
        return width;
    }

    // Draws `text` with its baseline at y and its left edge at x.
    void Draw(Image& image, const std::string& text, float x, float baseline, int pixels, Colour colour) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        float pen = x;
        for (char c : text) {
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const int left = static_cast<int>(std::lround(pen)) + glyph->bitmap_left;
            const int top = static_cast<int>(std::lround(baseline)) - glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const unsigned char value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                    image.Blend(left + static_cast<int>(column), top + static_cast<int>(row), colour, value / 255.f);
                }
            pen += static_cast<float>(glyph->advance.x) / 64.f;
        }
    }

    // Centres `text` on (cx, cy), shrinking the size until it fits `maxWidth`.
    void Centred(Image& image, const std::string& text, float cx, float cy, int pixels, float maxWidth, Colour colour) {
        while (pixels > 8 && Measure(text, pixels) > maxWidth) --pixels;
        const float width = Measure(text, pixels);
        // Cap height of DejaVu Sans is about 0.73 em: centre the capitals on cy.
        Draw(image, text, cx - width / 2.f, cy + 0.365f * static_cast<float>(pixels), pixels, colour);
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

bool Button(Typesetter& type, const std::string& file, const std::string& label) {
    Image image(384, 96);
    image.Framed(2.f, 2.f, 381.f, 93.f, 22.f, 4.f, BUTTON_EDGE, BUTTON_FILL);
    type.Centred(image, label, 192.f, 48.f, 44, 330.f, TEXT);
    return image.Save(file);
}

bool Title(Typesetter& type, const std::string& file, const std::string& text, int width, int height, int pixels) {
    Image image(width, height);
    // A soft shadow under the words keeps them readable over any scene.
    type.Centred(image, text, width / 2.f + 3.f, height / 2.f + 3.f, pixels, width - 24.f, {0.f, 0.f, 0.f, 0.8f});
    type.Centred(image, text, width / 2.f, height / 2.f, pixels, width - 24.f, GOLD);
    return image.Save(file);
}

bool Crosshair() {
    constexpr int SIZE = 64;
    Image image(SIZE, SIZE);
    const float centre = SIZE / 2.f;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float ring = std::fabs(std::hypot(dx, dy) - 20.f);
            const bool arm = (std::fabs(dx) < 1.6f || std::fabs(dy) < 1.6f) && std::hypot(dx, dy) > 8.f &&
                             std::hypot(dx, dy) < 30.f;
            image.Blend(x, y, {0.f, 0.f, 0.f, 0.7f}, std::clamp(3.2f - ring, 0.f, 1.f));
            image.Blend(x, y, TEXT, std::clamp(1.8f - ring, 0.f, 1.f));
            if (arm) image.Blend(x, y, TEXT, 1.f);
        }
    return image.Save("Crosshair.png");
}

// The keys and actions of the README's "How to play" table, keyboard and mouse column. The
// first four are the rebindable actions, whose keys the game writes (tools/make-menu-prefabs.py
// places the lines in these rows).
struct ControlRow {
    const char* key;
    const char* action;
};
constexpr ControlRow CONTROL_ROWS[] = {
    {"", "run left"},
    {"", "run right"},
    {"", "jump"},
    {"", "pause"},
    {"Mouse", "aim"},
    {"Left button", "hold in the air: slow time; release: teleport or ride"},
    {"Right button", "switch between the light and the dark world"},
    {"F11", "full screen / window"},
    {"F6", "vsync on / off"},
    {"F5", "editor on / off"},
    {"F3", "collider outlines"},
    {"M", "silence the level's sounds for a frame"},
};

bool Controls(Typesetter& type) {
    constexpr int WIDTH = 1280, HEIGHT = 800;
    Image image(WIDTH, HEIGHT);
    image.Framed(4.f, 4.f, WIDTH - 5.f, HEIGHT - 5.f, 36.f, 5.f, BUTTON_EDGE, PANEL_FILL);
    type.Centred(image, "How to Play", WIDTH / 2.f, 70.f, 60, WIDTH - 80.f, GOLD);
    constexpr float FIRST_ROW = 140.f, ROW_HEIGHT = 48.f, KEY_LEFT = 90.f, KEY_RIGHT = 370.f;
    for (std::size_t i = 0; i < std::size(CONTROL_ROWS); ++i) {
        const float centre = FIRST_ROW + ROW_HEIGHT * static_cast<float>(i);
        image.RoundedRect(KEY_LEFT, centre - 20.f, KEY_RIGHT, centre + 20.f, 10.f, KEY_FILL);
        type.Centred(image, CONTROL_ROWS[i].key, (KEY_LEFT + KEY_RIGHT) / 2.f, centre, 28, KEY_RIGHT - KEY_LEFT - 16.f,
                     TEXT);
        type.Draw(image, CONTROL_ROWS[i].action, KEY_RIGHT + 36.f, centre + 10.f, 28, TEXT);
    }
    type.Centred(image, "Click to close", WIDTH / 2.f, HEIGHT - 48.f, 28, WIDTH - 80.f, BUTTON_EDGE);
    return image.Save("Controls.png");
}

// A row of the options screen: its label on the left; the right part is left for the value
// the game writes and, for a volume, its two buttons.
bool OptionRow(Typesetter& type, const std::string& file, const std::string& label) {
    constexpr int WIDTH = 1000, HEIGHT = 90;
    Image image(WIDTH, HEIGHT);
    image.Framed(2.f, 2.f, WIDTH - 3.f, HEIGHT - 3.f, 20.f, 3.f, BUTTON_EDGE, BUTTON_FILL);
    type.Draw(image, label, 40.f, HEIGHT / 2.f + 0.365f * 40.f, 40, TEXT);
    return image.Save(file);
}

// A small square button with a sign: less or more.
bool SignButton(const std::string& file, bool more) {
    constexpr int SIZE = 80;
    Image image(SIZE, SIZE);
    image.Framed(2.f, 2.f, SIZE - 3.f, SIZE - 3.f, 16.f, 3.f, BUTTON_EDGE, BUTTON_FILL);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float dx = x + 0.5f - SIZE / 2.f, dy = y + 0.5f - SIZE / 2.f;
            const float bar = std::max(std::fabs(dx) - 18.f, std::fabs(dy) - 3.5f);
            const float stem = std::max(std::fabs(dy) - 18.f, std::fabs(dx) - 3.5f);
            const float distance = more ? std::min(bar, stem) : bar;
            image.Blend(x, y, TEXT, std::clamp(0.5f - distance, 0.f, 1.f));
        }
    return image.Save(file);
}

// The keyboard's and gamepad's selection: a gold triangle pointing right.
bool Marker() {
    constexpr int SIZE = 64;
    Image image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Inside when left of the two slanted edges and right of the back edge.
            const float back = 12.f - px;
            const float upper = (py - 8.f) * 0.8f - (px - 12.f) * 0.6f;
            const float lower = (56.f - py) * 0.8f - (px - 12.f) * 0.6f;
            const float outside = std::max(back, std::max(-upper, -lower));
            image.Blend(x, y, {0.f, 0.f, 0.f, 0.7f}, std::clamp(2.5f - outside, 0.f, 1.f));
            image.Blend(x, y, GOLD, std::clamp(0.5f - outside, 0.f, 1.f));
        }
    return image.Save("MenuMarker.png");
}

}  // namespace

int main() {
    Typesetter type;
    if (!type.Open()) {
        std::fprintf(stderr, "make-menu-assets: cannot open %s\n", FONT_PATH);
        return 1;
    }
    bool ok = true;
    ok &= Image(16, 16, SHADE).Save("MenuBackground.png");
    ok &= Crosshair();
    ok &= Title(type, "PausedTitle.png", "Paused", 640, 160, 110);
    ok &= Title(type, "QuitTitle.png", "Quit the game?", 960, 150, 84);
    ok &= Title(type, "MainMenuTitle.png", "Back to the main menu?", 960, 150, 84);
    ok &= Button(type, "ButtonResume.png", "Resume");
    ok &= Button(type, "ButtonHowToPlay.png", "How to Play");
    ok &= Button(type, "ButtonMainMenu.png", "Main Menu");
    ok &= Button(type, "ButtonQuit.png", "Quit");
    ok &= Button(type, "ButtonYes.png", "Yes");
    ok &= Button(type, "ButtonNo.png", "No");
    ok &= Button(type, "ButtonStart.png", "Start");
    ok &= Button(type, "ButtonOptions.png", "Options");
    ok &= Button(type, "ButtonBack.png", "Back");
    ok &= Title(type, "OptionsTitle.png", "Options", 640, 150, 100);
    ok &= OptionRow(type, "OptionMusic.png", "Music volume");
    ok &= OptionRow(type, "OptionEffects.png", "Effects volume");
    ok &= OptionRow(type, "OptionFullScreen.png", "Full screen");
    ok &= OptionRow(type, "OptionVsync.png", "Vsync");
    ok &= OptionRow(type, "OptionRunLeft.png", "Run left");
    ok &= OptionRow(type, "OptionRunRight.png", "Run right");
    ok &= OptionRow(type, "OptionJump.png", "Jump");
    ok &= OptionRow(type, "OptionPause.png", "Pause");
    ok &= SignButton("ButtonLess.png", false);
    ok &= SignButton("ButtonMore.png", true);
    ok &= Marker();
    ok &= Controls(type);
    if (!ok) std::fprintf(stderr, "make-menu-assets: a picture could not be written\n");
    return ok ? 0 : 1;
}
