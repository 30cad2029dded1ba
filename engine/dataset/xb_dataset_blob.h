#pragma once

#include <string>

#include "platform/dataset/dataset.h"

class TXbDataSet;

// The stream a TXbDataSet gives for a memo or picture field. The contents are read from the
// memo file when the stream is made (OEM to ANSI up to the first zero byte when the field
// transliterates); Commit writes them back as a new memo of the field in the record being
// edited.
class THCBlobStream : public TCopiedBlobStream {
  public:
    THCBlobStream(TField& field, TBlobStreamMode mode);

  protected:
    // Writes the contents as a new memo of the field into the active buffer ("Dataset not in
    // edit or insert mode" outside those states), marks the field modified and announces it.
    void WriteBack(const std::string& contents) override;

  private:
    TField& field_;
    TXbDataSet* dataSet_;
    TRecordBuffer record_ = nullptr;
    int fieldNumber_ = 0;  // in the table
};
