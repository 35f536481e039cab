#pragma once
// A PDF file's objects by number: the cross-reference data (repaired by a scan when it is broken),
// object streams and Flate-decoded streams.

#include "features/documents/pdf_syntax.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

namespace orva::features::documents::outline_reader {

class PdfFile {
public:
    explicit PdfFile(const QByteArray& data)
        : m_data(data) {}

    // Reads the cross-reference data (repairing by a scan when it is broken). False when the
    // file cannot be read or is encrypted.
    bool open();

    const Obj& trailer() const { return m_trailer; }

    // Follows references (a bounded number of hops); null for what cannot be read.
    Obj resolve(const Obj& value);
    Obj object(int num);

private:
    struct Entry {
        int type = 0;     // 0 free, 1 at an offset, 2 inside an object stream
        qint64 field = 0; // offset, or the object stream's number
        int index = 0;    // within the object stream
    };
    struct Stream {
        Obj dict;
        QByteArrayView raw;
    };
    struct ObjectStream {
        QByteArray data;
        QList<std::pair<int, qint64>> offsets; // (number, offset) from /First
    };

    Obj load(int num);
    Obj compressed(int streamNum, int index, int num);

    // "num gen obj" at `offset` and its object; with `withStream`, a stream's raw bytes too.
    bool indirectAt(qint64 offset, std::optional<int> num, Stream& out, bool withStream = false);
    std::optional<QByteArray> decode(const Stream& s);
    void insert(int num, Entry entry);
    bool readXref();
    bool xrefSection(qint64 offset, Obj& trailer);
    bool xrefStream(qint64 offset, Obj& trailer);

    // Every "num gen obj" in the file, the last of each number winning.
    void scanOnce();

    // Repairs a file whose cross-reference data cannot be read: objects by a scan, the
    // trailer from the last "trailer" dictionary or, failing that, the last catalogue.
    void scan();

    const QByteArray& m_data;
    QHash<int, Entry> m_xref;
    Obj m_trailer;
    QHash<int, Obj> m_cache;
    QSet<int> m_resolving;
    QHash<int, std::shared_ptr<ObjectStream>> m_objectStreams;
    QHash<int, qsizetype> m_scanned;
    bool m_scannedDone = false;
};

} // namespace orva::features::documents::outline_reader
