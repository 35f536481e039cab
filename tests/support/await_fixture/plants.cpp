// Planted for the check of co_await'ed calls' arguments; never compiled. Laid out by hand, as
// the forms the check must follow over lines are.
// clang-format off

QCoro::Task<void> planted(QWidget* context, QList<int> cells) {
    co_await ui::showAppSheet(context, [cells] { return new Sheet(cells); }); // one_line_lambda
    co_await ui::showAppSheet( // split_lambda
        context,
        [cells]() -> QWidget* {
            return new Sheet(cells);
        });
    co_await
        showInfoDialog(context, {.title = title}); // braced_designated
    const Json answer = co_await api.get(path, Query{{"a", "b"}}); // braced_typed
    co_await m_chain.next().run(first, [&] { return step(); }); // chained_call
}

// None of these is an offence.
QCoro::Task<void> clean(QWidget* context, QList<int> cells) {
    std::function<QWidget*()> build = [cells]() -> QWidget* { return new Sheet(cells); };
    co_await ui::showAppSheet(context, build);
    co_await tasks[index];
    co_await api.unit(ids[0]);
    co_await send(QStringLiteral("[x] {y}"), u'[', '{'); // co_await f([] {})
    /* co_await f({.a = 1}) */
    co_await waitFor(1'000);
    co_await page(R"({"a": [1]})");
    const auto body = [&] { return more(); };
    co_await flight.run(body);
}
