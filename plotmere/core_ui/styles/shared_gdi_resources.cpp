/*
 * Fills one process-wide set of bitmaps, fonts, image lists and cursors on the first load and
 * hands out read access to it. Everything goes through Resources(), whose static object is created
 * on first use, so the getter works before loading but then shows default-constructed entries and
 * no cursors.
 */
#include "plotmere/core_ui/styles/shared_gdi_resources.h"

#include <optional>

#include "platform/ui/gdi/system_fonts.h"

namespace ui = platform::ui;

namespace {

SharedGdiResources& Resources() {
    static SharedGdiResources resources;
    return resources;
}

ui::LogFont ChartFont() {
    ui::LogFont lf;
    lf.height = -11;
    lf.weight = ui::kFwNormal;
    lf.charSet = ui::kAnsiCharset;
    lf.outPrecision = ui::kOutStrokePrecis;
    lf.clipPrecision = ui::kClipStrokePrecis;
    lf.quality = ui::kDefaultQuality;
    lf.pitchAndFamily = ui::kVariablePitch | ui::kFfSwiss;
    lf.SetFaceName("Arial");
    return lf;
}

bool LoadImageList(int32_t id, int32_t size, ui::COLORREF mask, ui::ImageList& out) {
    const std::optional<ui::Bitmap> strip = ui::LoadBitmapResource(id);
    if (!strip) return false;
    out = ui::ImageList(*strip, size, mask);
    return true;
}

}  // namespace

bool LoadSharedGdiResources() {
    SharedGdiResources& r = Resources();
    if (r.loaded) return true;
    bool complete = true;
    for (size_t i = 0; i < r.bitmaps.size(); ++i) {
        const auto bitmap = ui::LoadBitmapResource(SharedGdiResources::kBitmapIds[i]);
        complete = complete && bitmap.has_value();
        if (bitmap) r.bitmaps[i] = *bitmap;
    }
    r.chartFont = ChartFont();
    r.captionFont = ui::GetCaptionFont();
    r.statusFont = ui::GetStatusFont();
    constexpr ui::COLORREF kMagenta = 0xFF00FF;
    // The call stands to the left of && so that it runs even after an earlier failure; the other
    // way round, one missing bitmap would skip the image lists after it.
    complete = LoadImageList(166, 16, kMagenta, r.imageLists[0]) && complete;
    complete = LoadImageList(290, 24, 0x000000, r.imageLists[1]) && complete;
    complete = LoadImageList(238, 16, kMagenta, r.imageLists[2]) && complete;
    // Has to follow the load, which assigns a whole new list.
    r.imageLists[2].SetOverlayImage(4, 1);
    complete = LoadImageList(239, 16, kMagenta, r.imageLists[3]) && complete;
    r.cursors.clear();
    for (int32_t id : SharedGdiResources::kCursorIds) {
        const auto cursor = ui::LoadCursorResource(id);
        complete = complete && cursor.has_value();
        // A missing cursor still takes a slot, so positions keep matching kCursorIds: without 107,
        // cursor 108 stays at index 3.
        r.cursors.push_back(cursor.value_or(ui::CursorResource{}));
    }
    r.loaded = true;
    return complete;
}

const SharedGdiResources& GetSharedGdiResources() {
    return Resources();
}

void DestroySharedCursors() {
    Resources().cursors.clear();
}
