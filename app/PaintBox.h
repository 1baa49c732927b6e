#pragma once
// A plain drawing surface: whatever OnPaint draws, every time the widget is
// painted. OnPaint runs inside the application's guard.

#include <QWidget>

#include <functional>

class QPainter;

class TPaintBox : public QWidget
{
public:
    explicit TPaintBox(QWidget *parent = nullptr) : QWidget(parent) {}
    std::function<void(QPainter &painter)> OnPaint;

protected:
    void paintEvent(QPaintEvent *event) override;
};
