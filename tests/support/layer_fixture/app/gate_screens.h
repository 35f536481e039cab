#pragma once
// What the catalogue stages; it may read the app.
