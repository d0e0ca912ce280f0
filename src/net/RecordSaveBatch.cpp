#include "net/RecordSaveBatch.h"

#include "net/InfoUtils.h"

RecordSaveBatch::RecordSaveBatch() {
    InfoUtils::getInstance()->beginBatch();
}

RecordSaveBatch::~RecordSaveBatch() {
    commit();
}

bool RecordSaveBatch::commit() {
    if (open_) {
        open_ = false;
        saved_ = InfoUtils::getInstance()->endBatch();
    }
    return saved_;
}
