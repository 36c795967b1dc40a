#pragma once

namespace db
{

class Dataset;

// Told about changes of a dataset's rows, in Qt's begin/end pairs (an item model adapter).
// Not told while the dataset's controls are disabled; enabling them sends a reset.
class DatasetObserver
{
public:
    virtual ~DatasetObserver() = default;
    virtual void aboutToReset(Dataset &) {}
    virtual void resetDone(Dataset &) {}
    virtual void aboutToInsertRow(Dataset &, int /*row*/) {}
    virtual void rowInserted(Dataset &, int /*row*/) {}
    virtual void aboutToRemoveRow(Dataset &, int /*row*/) {}
    virtual void rowRemoved(Dataset &, int /*row*/) {}
    virtual void rowChanged(Dataset &, int /*row*/) {}
    virtual void currentRowChanged(Dataset &, int /*row*/) {}
    // The dataset is being destroyed: forget it.
    virtual void datasetDestroyed(Dataset &) = 0;
};

} // namespace db
