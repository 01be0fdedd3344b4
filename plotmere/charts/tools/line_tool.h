#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plotmere/charts/tools/tool_line.h"

class CTaggedFile;
class CTimeScale;
class CPriceScaleWnd;
class CValueScale;
namespace platform::ui {
class DeviceContext;
struct Rect;
}  // namespace platform::ui

// A drawing tool on a study's pane: trend line, ray, extended ray,
// retracement, extension or speed/resistance fan. It owns its lines; line 0
// holds the points the user places, the others follow from them.
//
// Editing protocol, driven by the pane's mouse handling (time, price and bar
// are the mouse point through the time and price scales; keyFlags the mouse
// message's key state):
// - a new tool is made by CreateLineTool at the first point; MoveAnchor
//   follows the mouse; at the next click the pane asks IsValid (points where
//   it is false are ignored) and then calls SetAnchor, which returns 1 when
//   the tool is complete and 0 when it wants another point (an extension's
//   middle point);
// - an existing tool is edited by BeginDrag at the press, then MoveAnchor
//   and SetAnchor in the same way.
class CLineTool {
public:
    // Edit states: what the current placement or drag changes.
    static constexpr int32_t kEditAnchor2 = 0;
    static constexpr int32_t kEditAnchor1 = 1;
    static constexpr int32_t kEditThirdPoint = 2;  // an extension's P3
    static constexpr int32_t kEditMiddle = 4;      // a retracement's anchor 2, an extension's P2
    static constexpr int32_t kEditWholeTool = 8;

    virtual ~CLineTool();
    CLineTool& operator=(const CLineTool&) = delete;

    // A new tool of the same kind with copies of every line and state.
    virtual std::unique_ptr<CLineTool> Clone() const = 0;
    // The mouse button was released at the point: 1 when the tool is complete.
    virtual int32_t SetAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                              uint32_t keyFlags) = 0;
    // The mouse moved during a placement or a drag.
    virtual void MoveAnchor(const CTimeScale& timeScale, int32_t time, double price, int32_t bar,
                            uint32_t keyFlags) = 0;
    // The tool's property dialog: 1 after OK, 2 after Cancel.
    virtual int32_t EditProperties() = 0;
    // The points placed so far have extent (differ in time or price).
    virtual bool IsValid() const = 0;
    // Chooses what a drag from the press point (x, y) changes: an anchor when
    // the press is on its handle, else the whole tool, measured from there.
    virtual void BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                           const CValueScale& scale, int32_t x, int32_t y) = 0;
    // { 277 edit state, 131 line count } { each line's group }, after the
    // kind item the group reads first. The count only bounds the lines read.
    // False when the record is absent.
    virtual bool Load(CTaggedFile& file);
    // Item 132 kind, then the two groups Load reads.
    virtual void Save(CTaggedFile& file) const;

    int32_t GetKind() const { return m_kind; }
    int32_t GetEditState() const { return m_editState; }
    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }
    CToolLine& GetLine(int32_t i) { return *m_lines[static_cast<size_t>(i)]; }
    const CToolLine& GetLine(int32_t i) const { return *m_lines[static_cast<size_t>(i)]; }
    void AddLine(std::unique_ptr<CToolLine> line) { m_lines.push_back(std::move(line)); }

    // False when the lines (as loaded from a file) can't make a tool of its
    // kind: too few of them, or a line kind this program doesn't draw.
    bool HasShape() const;

    // Sets or clears the selected flag of every line.
    void SetSelected(bool selected);
    // Moves every anchor by (bar - reference bar, price - reference price),
    // taking each anchor's time from its new bar; then the reference becomes
    // (bar, price). The move stops at the ends of the time scale's series:
    // an anchor past them would have no time, and the tool would be lost
    // the next time the chart finds its bars. Anchors already off the series
    // stay where they are.
    void MoveBy(const CTimeScale& timeScale, double price, int32_t bar);
    // Every line finds its bars in the time scale's series (CToolLine::BindToSeries).
    void BindToSeries(const CTimeScale& timeScale);

    // Index of the first line (in order) under (x, y), or -1; lines that are
    // not drawn are never under it (HitTestToolLine).
    int32_t HitTest(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                    const CValueScale& scale, int32_t x, int32_t y) const;
    // Every line in order (DrawToolLine).
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
              const CValueScale& scale) const;

protected:
    CLineTool(int32_t kind, int32_t editState);
    CLineTool(const CLineTool& other);

    // Called after every change of the placed points; the tools whose other
    // lines follow from line 0 put them in place.
    virtual void RecomputeDerivedLines() {}

    // The placement rule of the tools drawn from two points: a whole-tool
    // move, anchor 1 of line 0, or else its anchor 2; with `horizontal` the
    // point takes the other anchor's price. Then the derived lines follow.
    void MoveFirstLineAnchor(const CTimeScale& timeScale, const CToolAnchor& point,
                             bool horizontal);
    // The same, then the edit ends: returns 1.
    int32_t SetFirstLineAnchor(const CTimeScale& timeScale, const CToolAnchor& point,
                               bool horizontal);
    // Line 0's anchors differ in time or price.
    bool FirstLineHasExtent() const;
    // The press rule of the tools drawn from two points: handles of side
    // line 0's hit tolerance + 6 on its anchors; line 0 is selected.
    void BeginDragOnFirstLine(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                              const CValueScale& scale, int32_t x, int32_t y);
    // Whether (x, y) lies in the square of the given side centred on the anchor.
    static bool OnHandle(const CToolAnchor& anchor, int32_t side, const CPriceScaleWnd& priceScale,
                         const CTimeScale& timeScale, const CValueScale& scale, int32_t x,
                         int32_t y);
    // A whole-tool move measured from the press point.
    void StartMove(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                   const CValueScale& scale, int32_t x, int32_t y);

    std::vector<std::unique_ptr<CToolLine>> m_lines;
    int32_t m_kind;
    int32_t m_editState;
    int32_t m_referenceBar = 0;
    double m_referencePrice = 0.0;
};
