#pragma once
// Random sequences of the offline writes against a flaky loopback service, to find what short
// cases miss: each sequence makes flashcard reviews and lesson progress saves for one pupil at a
// time, overlapping, while the service refuses requests, loses answers after applying the write,
// answers late (some after the client gave up waiting) and goes through outages, the pupils sign
// out and in (the session end clears the queue), and the application is restarted (what was in
// flight is lost; the queue is read back from the stored preferences). The service honours
// "Idempotency-Key". At the end of a sequence the service heals, the queue is flushed, and the run
// counts
//   lost:          a write made in the last session, accepted, neither applied nor still queued
//   applied twice: one review applied under two keys
//   cross-pupil:   a write that arrived with another pupil's token
//   replayed:      a progress save applied over a newer one whose answer the pupil received
//   left queued:   an entry still queued after the healthy flush (it sends every entry, and a
//                  write whose session ended on its way is not queued)
//   stuck:         a sequence whose tasks never end
//
// Time is virtual and moves only when nothing is left to do at the current instant (every open
// request has reached the service and waits there); requests that reach the service at one
// instant are served in a fixed order. A sequence is therefore the same run whatever the load of
// the machine: its seed alone decides it.

#include <QString>
#include <QStringList>

namespace orva::test::outbox_faults {

struct Findings {
    qint64 sequences = 0;
    qint64 writes = 0;
    qint64 requests = 0;
    qint64 restarts = 0;
    qint64 lost = 0;
    qint64 appliedTwice = 0;
    qint64 crossPupil = 0;
    qint64 replayed = 0;
    qint64 leftQueued = 0;
    qint64 stuck = 0;
    qint64 endedWithSession = 0;  // made before a sign-out and dropped with its session
    qint64 keptForOtherPupil = 0; // another pupil's entries still queued at the end

    bool clean() const {
        return lost == 0 && appliedTwice == 0 && crossPupil == 0 && replayed == 0 &&
               leftQueued == 0 && stuck == 0;
    }
    Findings& operator+=(const Findings& other);
    // Two lines: what ran, and what was found.
    QString summary() const;
};

// Runs sequence `index` of `seed`. `trace`, when given, receives what the sequence did: every
// write, request, fault, flush, switch and restart, with idempotency keys named in order of use.
Findings runSequence(unsigned seed, int index, QStringList* trace = nullptr);

} // namespace orva::test::outbox_faults
