/*
 * Keeps the same order of calls as a real printer, returning 0 for one out of turn, and writes
 * what happened to m_log.
 */
#include "platform/ui/print/recording_print_target.h"

namespace platform::ui {

void RecordingPrintTarget::Flush() {
    for (const std::string& line : m_dc->Log()) m_log.push_back(line);
    m_dc->ClearLog();
}

int32_t RecordingPrintTarget::StartDoc(const std::string& documentName) {
    if (m_inDoc) return 0;
    m_inDoc = true;
    m_log.push_back("StartDoc(" + documentName + ")");
    return 1;
}

int32_t RecordingPrintTarget::StartPage() {
    if (!m_inDoc || m_inPage) return 0;
    m_inPage = true;
    // A fresh context also drops anything drawn outside a page; drawing reaches the log at
    // EndPage, through Flush.
    m_dc = std::make_unique<RecordingContext>();
    m_log.push_back("StartPage()");
    return 1;
}

int32_t RecordingPrintTarget::EndPage() {
    if (!m_inPage) return 0;
    Flush();
    m_inPage = false;
    m_log.push_back("EndPage()");
    return 1;
}

int32_t RecordingPrintTarget::EndDoc() {
    if (!m_inDoc || m_inPage) return 0;
    m_inDoc = false;
    m_log.push_back("EndDoc()");
    return 1;
}

}  // namespace platform::ui
