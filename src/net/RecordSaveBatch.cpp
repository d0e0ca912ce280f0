/*
 * Ties a batch of record changes to a scope, so that leaving it ends the batch.
 */
#include "net/RecordSaveBatch.h"

#include "net/InfoUtils.h"

RecordSaveBatch::RecordSaveBatch(OnFailedSave onFailedSave) : onFailedSave_(onFailedSave) {
    InfoUtils::getInstance()->beginBatch();
}

RecordSaveBatch::~RecordSaveBatch() {
    commit();
}

bool RecordSaveBatch::commit() {
    if (open_) {
        // Cleared first, so that the destructor doesn't end the batch again after an explicit
        // `commit`.
        open_ = false;
        saved_ = InfoUtils::getInstance()->endBatch(onFailedSave_ == OnFailedSave::BroadcastEvents);
    }
    return saved_;
}
