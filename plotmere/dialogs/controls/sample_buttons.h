#pragma once

#include "plotmere/dialogs/controls/sample_button.h"

class CPlotStyle;
class CSlopeLineStyle;
class CBoxStyle;

// One study output line: the pen across the middle and one marker.
class CLineSampleButton final : public CSampleButton {
public:
    void SetStyle(CPlotStyle* style) { m_style = style; }
    CPlotStyle* GetStyle() const { return m_style; }
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::Rect& item) const override;
    int32_t Edit() override;

private:
    CPlotStyle* m_style = nullptr;
};

// A rising and a falling line with their markers.
class CSlopeLineSampleButton final : public CSampleButton {
public:
    void SetStyle(CSlopeLineStyle* style) { m_style = style; }
    CSlopeLineStyle* GetStyle() const { return m_style; }
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::Rect& item) const override;
    int32_t Edit() override;

private:
    CSlopeLineStyle* m_style = nullptr;
};

// A filled, outlined box.
class CBoxSampleButton final : public CSampleButton {
public:
    void SetStyle(CBoxStyle* style) { m_style = style; }
    CBoxStyle* GetStyle() const { return m_style; }
    void DrawItem(platform::ui::DeviceContext& dc, const platform::ui::Rect& item) const override;
    int32_t Edit() override;

private:
    CBoxStyle* m_style = nullptr;
};
