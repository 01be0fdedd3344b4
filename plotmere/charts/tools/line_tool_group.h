#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/charts/tools/line_tool.h"

// The drawing tools of one symbol on one study, in the order drawn.
class CLineToolGroup {
public:
    explicit CLineToolGroup(std::string symbol = {});
    ~CLineToolGroup();
    CLineToolGroup(const CLineToolGroup&) = delete;
    CLineToolGroup& operator=(const CLineToolGroup&) = delete;

    const std::string& GetSymbol() const { return m_symbol; }
    int32_t GetToolCount() const { return static_cast<int32_t>(m_tools.size()); }
    // Null for an index outside the group.
    CLineTool* GetTool(int32_t index) const;

    // Appends a tool (a placed one the study commits).
    void AddTool(std::unique_ptr<CLineTool> tool);
    // Puts a tool at the index (a moved one back at its place); an index
    // past the end appends, a negative one inserts first.
    void InsertTool(int32_t index, std::unique_ptr<CLineTool> tool);
    // Takes the tool out of the group (to be moved, then added back); null
    // for an index outside the group.
    std::unique_ptr<CLineTool> DetachTool(int32_t index);
    // Deletes the tool at the index; nothing for an index outside the group.
    void RemoveTool(int32_t index);
    // Deletes every tool.
    void Clear();

    // Index of the first tool (in order) with a drawn line under (x, y), or -1.
    int32_t HitTest(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                    const CValueScale& scale, int32_t x, int32_t y) const;
    // Each tool in order.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
              const CValueScale& scale) const;
    // Every line of every tool finds its bars in the time scale's series.
    void BindToSeries(const CTimeScale& timeScale);

    // { {102 symbol, 131 tool count} { each tool's record } }.
    void Save(CTaggedFile& file) const;
    // The count only bounds the tools read: reading stops where the tools'
    // group ends. A tool whose kind item is missing or names no tool, or
    // whose lines don't fit its kind, is skipped. False when the group is
    // absent.
    bool Load(CTaggedFile& file);

private:
    std::string m_symbol;
    std::vector<std::unique_ptr<CLineTool>> m_tools;
};
