#include "app/record_moves.h"

#include "platform/dataset/dataset.h"

void moveRecord(TDataSet& ds, RecordMove move) {
    switch (move) {
        case RecordMove::First:
            ds.First();
            break;
        case RecordMove::Prior:
            ds.Prior();
            break;
        case RecordMove::Next:
            ds.Next();
            break;
        case RecordMove::Last:
            ds.Last();
            break;
    }
}
