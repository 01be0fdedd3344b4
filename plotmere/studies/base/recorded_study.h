#pragma once

class CStudy;
class CTaggedFile;
class StudyRecord;

// Reading and writing a study through its record, for the template below,
// which sees the record only as a declared type.
void LoadStudyRecord(const StudyRecord& record, CStudy& study, CTaggedFile& file);
void SaveStudyRecord(const StudyRecord& record, const CStudy& study, CTaggedFile& file);

// The Load and Save of a study that keeps nothing in a layout but its
// record: `Study`, the class deriving from this over `Base`, declares the
// record once as a public `Record()` (static, or virtual when a subclass
// extends it), and both directions read that one description.
template <class Study, class Base>
class RecordedStudy : public Base {
public:
    using Base::Base;

    void Load(CTaggedFile& file) override {
        LoadStudyRecord(static_cast<const Study&>(*this).Record(), *this, file);
    }
    void Save(CTaggedFile& file) const override {
        SaveStudyRecord(static_cast<const Study&>(*this).Record(), *this, file);
    }
};
